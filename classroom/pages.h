// The files the server shows: the simulator's pages of the web build, with the classroom's
// script after the page's own, and the classroom's pages built into the program. They are
// read once at the start; no request reaches the file system.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace classroom {

struct PageFile {
  std::string type;  // Content-Type
  std::string body;
  bool teacher = false;  // a page of the teacher: its own Content-Security-Policy
};

class Pages {
 public:
  // The simulator's files from web; a folder without them gives a page that says so, and a
  // German note.
  void Load(const std::filesystem::path& web, std::string& note);

  // The file of a request's path ("/" is the simulator, "/lehrkraft" the teacher's page).
  const PageFile* Find(std::string_view path) const;
  const std::string& PupilPolicy() const { return pupilPolicy_; }
  const std::string& TeacherPolicy() const { return teacherPolicy_; }

 private:
  std::map<std::string, PageFile, std::less<>> files_;
  std::string pupilPolicy_;
  std::string teacherPolicy_;
};

// The simulator's page with the classroom's script after the page's own.
std::string WithClassroomScript(std::string page);

// The Content-Security-Policy of a page: its own scripts and WebAssembly, its inline styles by
// their hashes, requests only to this server.
std::string PagePolicy(std::string_view page, bool webAssembly);

}  // namespace classroom
