/*
 * Keeps each page the server can send in memory, keyed by URL path, and writes the
 * Content-Security-Policy for pupils and teacher. Load reads the simulator's files from disk, adds
 * the built-in pages and works out both policies from the finished bodies; Find only looks up. A
 * file changed on disk therefore shows only after another Load, which also ends the use of
 * pointers that Find gave out before.
 */
#include "classroom/pages.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <fstream>
#include <sstream>

#include "classroom/embedded_files.h"

namespace classroom {
namespace {

struct Served {
  const char* path;
  const char* file;
  const char* type;
  // Without a required file the notice replaces the simulator's page; an optional one that is
  // missing just gets no entry.
  bool required;
};

// The simulator's page and what it loads; the evaluation's worker only where it was built.
constexpr std::array kSimulatorFiles = {
    Served{"/", "index.html", "text/html; charset=utf-8", true},
    Served{"/simulator.js", "simulator.js", "text/javascript; charset=utf-8", true},
    Served{"/simulator.wasm", "simulator.wasm", "application/wasm", true},
    Served{"/evaluation_worker.js", "evaluation_worker.js", "text/javascript; charset=utf-8",
           false},
    Served{"/evaluation_worker.wasm", "evaluation_worker.wasm", "application/wasm", false},
};

// An unknown ending becomes plain bytes, which a browser told not to sniff won't run as a script
// or use as a style; a new kind of page file needs its line here.
const char* TypeOf(std::string_view name) {
  if (name.ends_with(".html")) return "text/html; charset=utf-8";
  if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
  if (name.ends_with(".css")) return "text/css; charset=utf-8";
  return "application/octet-stream";
}

// An empty file counts as read: inserting nothing sets the fail bit on text, not on in.
bool ReadWhole(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return static_cast<bool>(in) || in.eof();
}

std::string Base64Sha256(std::string_view text) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
  // Base64 turns each 3 bytes, the last group filled up, into 4 characters: 32 bytes give 4 * 11 =
  // 44, and one more holds the zero that EVP_EncodeBlock appends and the return relies on.
  std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> encoded{};
  EVP_EncodeBlock(encoded.data(), digest.data(), static_cast<int>(digest.size()));
  return reinterpret_cast<const char*>(encoded.data());
}

constexpr const char* kMissingPage =
    "<!doctype html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>KALVANOR</title>"
    "</head><body><h1>KALVANOR</h1><p>Der Simulator ist auf diesem Server nicht eingerichtet: "
    "die Lehrkraft baut ihn mit <code>bash scripts/build-web.sh</code> und startet den Server "
    "neu.</p></body></html>";

}  // namespace

// Deferred scripts run in the order of the page, so the tag goes right behind the simulator's own.
// A page without that exact text gets it before the last </body>, or at its end.
std::string WithClassroomScript(std::string page) {
  const std::string_view after = "src=\"simulator.js\"></script>";
  const auto at = page.find(after);
  const std::string tag = "\n<script defer src=\"classroom.js\"></script>";
  if (at == std::string::npos) {
    const auto end = page.rfind("</body>");
    page.insert(end == std::string::npos ? page.size() : end, tag);
  } else {
    page.insert(at + after.size(), tag);
  }
  return page;
}

// Inline styles are allowed by the hash of their exact text, so the page must be final: one
// changed space in a style block and the browser drops it. Only a bare <style> without attributes
// is found. Scripts get no hashes, so inline ones don't run.
std::string PagePolicy(std::string_view page, bool webAssembly) {
  std::string styles;
  for (std::size_t at = page.find("<style>"); at != std::string_view::npos;
       at = page.find("<style>", at + 1)) {
    // 7 is the length of "<style>"; the hash covers what lies between the tags, without them.
    const std::size_t start = at + 7;
    const std::size_t end = page.find("</style>", start);
    if (end == std::string_view::npos) break;
    styles += " 'sha256-" + Base64Sha256(page.substr(start, end - start)) + "'";
  }
  return std::string("default-src 'none'; script-src 'self'") +
         (webAssembly ? " 'wasm-unsafe-eval'" : "") + "; style-src 'self'" + styles +
         "; img-src 'self' data: blob:; connect-src 'self'; worker-src 'self'; manifest-src "
         "'self'; media-src 'self' "
         "blob:; frame-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'self'";
}

void Pages::Load(const std::filesystem::path& web, std::string& note) {
  files_.clear();
  bool complete = true;
  for (const Served& served : kSimulatorFiles) {
    std::string body;
    if (!ReadWhole(web / served.file, body)) {
      if (served.required) complete = false;
      continue;
    }
    files_[served.path] = {served.type, std::move(body), false};
  }
  if (!complete) {
    note = "Die Seiten des Simulators fehlen in " + web.string() +
           " (bash scripts/build-web.sh, oder --web=ORDNER)";
    files_.erase("/simulator.js");
    files_.erase("/simulator.wasm");
    files_["/"] = {"text/html; charset=utf-8", kMissingPage, false};
  } else {
    files_["/"].body = WithClassroomScript(std::move(files_["/"].body));
  }
  // Added after the files from disk, so a built-in file wins when both have the same path.
  for (const EmbeddedFile& file : EmbeddedFiles()) {
    const std::string name(file.name);
    // The prefix alone marks a file as the teacher's, so a new teacher's file must begin with it.
    // The page itself drops its ending: lehrkraft.html is found at /lehrkraft, while classroom.js
    // stays /classroom.js.
    const bool teacher = name.starts_with("lehrkraft");
    const std::string path = name == "lehrkraft.html" ? "/lehrkraft" : "/" + name;
    files_[path] = {TypeOf(name), std::string(file.body), teacher};
  }
  // Only the simulator's page may compile WebAssembly; the teacher's page does without.
  pupilPolicy_ = PagePolicy(files_["/"].body, true);
  teacherPolicy_ = PagePolicy(files_["/lehrkraft"].body, false);
}

// Null for an unknown path. The key must match exactly, so a caller has to cut off a query first.
const PageFile* Pages::Find(std::string_view path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

}  // namespace classroom
