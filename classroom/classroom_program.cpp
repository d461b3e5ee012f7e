/*
 * Takes the server from its arguments to its end: options, store, teacher's secret, class, pages
 * and network are set up in turn, and a failure ends the program with code 1 and a message, except
 * for the pages, where it is only noted. The class is used by the thread that runs the event loop
 * alone. Plan searches and reports work in the pool and post their results back to that loop.
 */
#include "classroom/classroom_program.h"

#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <chrono>
#include <filesystem>
#include <optional>

#include "classroom/addresses.h"
#include "classroom/api.h"
#include "classroom/class_room.h"
#include "classroom/http_server.h"
#include "classroom/options.h"
#include "classroom/pages.h"
#include "classroom/secrets.h"
#include "classroom/sqlite_store.h"
#include "classroom/work_pool.h"

namespace classroom {
namespace {

constexpr const char* kSecretSetting = "teacher_secret";
// The search's plan that is shown at once stops within 2 % of its bound.
constexpr double kQuickGap = 0.02;

// The system clock, not a steady one: hand-in times are stored and must still mean the same after
// a restart.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The installed pages beside the program (../share/kalvanor/web), else those of this source
// tree's web build.
std::filesystem::path DefaultWebDir() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto installed = self.parent_path().parent_path() / "share" / "kalvanor" / "web";
    if (std::filesystem::exists(installed / "index.html", ec)) return installed;
  }
  return KV_CLASSROOM_WEB_DIR;
}

// The secret's hash in the store: from the file, kept from the last start, or newly drawn and
// shown once. nullopt when it cannot be set up.
std::optional<std::string> SetUpSecret(const ServerOptions& options, Store& store,
                                       std::string& drawn, std::string& error) {
  std::string secret;
  // A secret file goes before everything else, even newSecret, and its hash replaces the stored
  // one at each start. drawn stays empty in this case, which tells PrintStart that there is no
  // secret to show.
  if (!options.teacherSecretFile.empty()) {
    const auto read = ReadSecretFile(options.teacherSecretFile, error);
    if (!read) return std::nullopt;
    secret = *read;
  } else {
    const auto kept = store.Setting(kSecretSetting);
    // A missing setting is normal at the first start; only the store's error text tells it from a
    // failed read.
    if (!kept && !store.Error().empty()) {
      error = store.Error();
      return std::nullopt;
    }
    if (kept && !options.newSecret) return kept;
    secret = RandomHex(16);
    drawn = secret;
  }
  const std::string hash = SecretHash(secret);
  if (hash.empty() || !store.SetSetting(kSecretSetting, hash)) {
    error = hash.empty() ? "Der Server hat keine Zufallszahlen" : store.Error();
    return std::nullopt;
  }
  return hash;
}

void PrintStart(std::ostream& out, const ServerOptions& options, const ClassRoom& room,
                std::uint16_t port, bool https, bool seedDrawn, const std::string& drawnSecret) {
  out << "KALVANOR – der Server der Klasse\n\n";
  out << "Runde " << room.Round().id << ", Zufallszahl " << room.Round().seed
      << (seedDrawn ? " (gezogen; --seed=N wählt sie)" : "") << "\n";
  if (!room.Round().open)
    out << "Die Abgabe ist geschlossen (auf der Seite der Lehrkraft öffnen)\n";
  out << "\nSchülerinnen und Schüler öffnen im Browser:\n";
  const std::vector<std::string> urls = PupilAddresses(options.bind, port, https);
  for (const std::string& url : urls) out << "  " << url << "\n";
  const std::string qr = TerminalQrCode(urls.front());
  if (!qr.empty()) out << "\n" << qr;
  const std::string host = options.bind.empty() || options.bind == "0.0.0.0" || options.bind == "::"
                               ? "127.0.0.1"
                               : options.bind;
  const std::string teacher =
      (https ? "https://" : "http://") + host + ":" + std::to_string(port) + "/lehrkraft";
  out << "\nDie Lehrkraft öffnet auf diesem Rechner:\n  " << teacher << "\n";
  if (!drawnSecret.empty()) {
    // Browsers keep what follows # to themselves, so the secret is not part of the request for the
    // page.
    out << "Geheimnis der Lehrkraft (wird nur jetzt gezeigt): " << drawnSecret << "\n"
        << "  oder gleich mit dem Geheimnis: " << teacher << "#" << drawnSecret << "\n";
  } else {
    out << "Das Geheimnis der Lehrkraft gilt "
        << (options.teacherSecretFile.empty() ? "vom letzten Start weiter (--new-secret zieht ein "
                                                "neues)"
                                              : "aus " + options.teacherSecretFile.string())
        << "\n";
  }
  out << "\nAblage: " << options.data.string() << "\n"
      << (https ? "HTTPS mit " + options.cert.string()
                : std::string("Unverschlüsseltes HTTP im Schulnetz (HTTPS mit --cert und --key)"))
      << "; Strg-C beendet den Server.\n";
  // The event loop blocks next; without the flush the text could stay in the buffer when out is a
  // file or a pipe.
  out.flush();
}

// The search's plan first, which takes a moment, then the solver's, which may take many
// seconds; a plan that the search proves already is the final one.
void FindPlansInTurn(const evaluation::DayConditions& conditions,
                     const std::function<void(evaluation::BestPlan, bool)>& hand) {
  // Calls hand once or twice, on the calling thread, and the last call always carries true. The
  // class relies on this to end its search for the conditions.
  evaluation::PlanOptions quick;
  quick.seconds = 0;
  quick.wantedGap = kQuickGap;
  evaluation::BestPlan first = evaluation::FindBestPlan(conditions, quick);
  // Read before the move, after which first must not be asked any more.
  const bool proven = first.provenOptimal;
  hand(std::move(first), proven);
  if (!proven) hand(evaluation::FindBestPlan(conditions), true);
}

}  // namespace

int RunClassroom(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  auto parsed = ParseServerOptions(args, error);
  if (!parsed) {
    err << "classroom: " << error << "\n";
    return 1;
  }
  ServerOptions& options = *parsed;
  // Help and version are answered before the store is opened, so they leave no trace on the disk.
  if (options.help) {
    out << UsageText();
    return 0;
  }
  if (options.version) {
    out << "classroom " << KV_VERSION << "\n";
    return 0;
  }
  if (options.web.empty()) options.web = DefaultWebDir();

  const auto store = OpenSqliteStore(options.data, error);
  if (!store) {
    err << "classroom: " << error << "\n";
    return 1;
  }
  std::string drawnSecret;
  const auto secretHash = SetUpSecret(options, *store, drawnSecret, error);
  if (!secretHash) {
    err << "classroom: " << error << "\n";
    return 1;
  }

  // Order of declaration matters: locals are destroyed in reverse, so the pool goes before room
  // and io, which its jobs refer to, and the store goes last.
  boost::asio::io_context io(1);
  ClassRoom room(*store, NowMs);
  room.SetTeacherSecretHash(*secretHash);
  WorkPool pool(options.threads > 0 ? static_cast<unsigned>(options.threads)
                                    : DefaultPoolThreads());
  // Has to be set before Load, which already asks for the plans of stored complete days. Their
  // results wait in io until run() starts, so they cannot meet the setup below.
  room.onPlanNeeded = [&io, &room, &pool](PlanJob job) {
    pool.Submit([&io, &room, job = std::move(job)] {
      // The reference to job is enough here, because FindPlansInTurn calls hand only while the
      // job's closure is alive. The posted handler runs later and therefore carries its own copy.
      const auto hand = [&io, &room, &job](evaluation::BestPlan plan, bool final) {
        boost::asio::post(io, [&room, job, plan = std::move(plan), final]() mutable {
          room.TakeBestPlan(job, std::move(plan), final);
        });
      };
      FindPlansInTurn(job.conditions, hand);
    });
  };
  const std::uint64_t drawnSeed = DrawSeed();
  // The seed counts only for a store without a round; otherwise the stored round goes on with its
  // own.
  if (!room.Load(options.seed.value_or(drawnSeed), error)) {
    err << "classroom: " << error << "\n";
    return 1;
  }
  bool seedDrawn = false;
  // Asking for the seed of the current round continues it, so a restart with the same --seed keeps
  // the class. Another seed starts an empty round. In a new store Load has already used the seed,
  // and no second round is made.
  if (options.seed && room.Round().seed != *options.seed) {
    const Answer started = room.NewRound(options.seed);
    if (started.status != 200) {
      err << "classroom: " << started.body["error"].get<std::string>() << "\n";
      return 1;
    }
  } else if (!options.seed && room.Round().seed == drawnSeed) {
    seedDrawn = true;
  }

  Pages pages;
  std::string note;
  pages.Load(options.web, note);
  // Only a message: the server starts even when loading the pages left a note.
  if (!note.empty()) err << "classroom: " << note << "\n";

  ApiLimits apiLimits;
  apiLimits.joinsPerMinute = options.joinsPerMinute;
  Api api(room, pages, apiLimits, NowMs);
  // The first runner takes work off the loop, the second brings its result back to the thread that
  // owns the class.
  api.SetRunners([&pool](std::function<void()> job) { pool.Submit(std::move(job)); },
                 [&io](std::function<void()> job) { boost::asio::post(io, std::move(job)); });
  ServerLimits limits;
  limits.connectionsPerAddress = options.connectionsPerAddress;
  HttpServer server(io, api, room, limits);
  const bool https = !options.cert.empty();
  // The certificate is set up before the server listens, so a wrong file ends the start before a
  // pupil can connect.
  if (https && !server.UseTls(options.cert.string(), options.key.string(), error)) {
    err << "classroom: " << error << "\n";
    return 1;
  }
  if (!server.Listen(options.bind, options.port, error)) {
    err << "classroom: " << error << "\n";
    return 1;
  }
  server.Start();
  PrintStart(out, options, room, server.Port(), https, seedDrawn, drawnSecret);

  boost::asio::signal_set signals(io, SIGINT, SIGTERM);
  // stop() makes run() return without waiting for plans still being sought. Days are not lost by
  // this, since PutDay stores them before it answers.
  signals.async_wait([&io](const boost::system::error_code&, int) { io.stop(); });
  io.run();
  out << "Der Server ist beendet; alles Abgegebene liegt in " << options.data.string() << "\n";
  return 0;
}

}  // namespace classroom
