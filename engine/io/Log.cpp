/*
 * Passes messages at or above the current level to one shared logger and then to the registered
 * sinks, with g_mutex guarding the state they share. Init builds the logger with its console and
 * optional file output; a Write or SetLevel that comes earlier gets a console-only logger, which
 * Init later replaces.
 */
#include "engine/io/Log.h"

#include <map>
#include <mutex>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {
std::mutex g_mutex;
std::map<int, Sink> g_sinks;
int g_nextSink = 1;
Level g_level = Level::Info;
std::shared_ptr<spdlog::logger> g_logger;
int g_writeErrors = 0;

// A line the file would not take (a full disk, a file size limit) is an error of its own:
// said once on the console, counted, and the game goes on.
void OnSinkError(const std::string& what) {
  // Runs from inside the logger while Write holds g_mutex, so it prints straight to stderr:
  // logging from here would lock the same mutex again.
  if (g_writeErrors++ == 0) fprintf(stderr, "log: %s (later lines may be missing from the log file)\n", what.c_str());
}

spdlog::level::level_enum ToSpd(Level l) {
  switch (l) {
    case Level::Trace: return spdlog::level::trace;
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warn: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    case Level::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

// Callers must hold g_mutex, since the first call creates the logger.
spdlog::logger& Logger() {
  if (!g_logger) {
    g_logger = std::make_shared<spdlog::logger>("turnstrike", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    g_logger->set_level(ToSpd(g_level));
  }
  return *g_logger;
}
}  // namespace

void Init(Level level, const std::string& file) {
  std::lock_guard lock(g_mutex);
  std::vector<spdlog::sink_ptr> sinks{std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
  if (!file.empty()) {
    // If the file cannot be opened, the console sink is already in the list and logging goes on
    // without the file.
    try {
      // The last runs' logs are kept beside it (turnstrike.1.log, ...), the newest first.
      sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file, kFileMaxBytes, kFilesKept, true));
    } catch (const std::exception& e) {
      fprintf(stderr, "cannot open log file %s: %s\n", file.c_str(), e.what());
    }
  }
  g_logger = std::make_shared<spdlog::logger>("turnstrike", sinks.begin(), sinks.end());
  g_logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  g_logger->set_error_handler(OnSinkError);
  g_level = level;
  g_logger->set_level(ToSpd(level));
  // Warnings and errors are flushed at once; lower levels may wait in a buffer.
  g_logger->flush_on(spdlog::level::warn);
}

int WriteErrors() {
  std::lock_guard lock(g_mutex);
  return g_writeErrors;
}

void SetLevel(Level level) {
  std::lock_guard lock(g_mutex);
  // Both levels change together: Write filters by g_level, the logger by its own.
  g_level = level;
  Logger().set_level(ToSpd(level));
}

bool ParseLevel(const std::string& t, Level& out) {
  static const std::map<std::string, Level> names{{"trace", Level::Trace}, {"debug", Level::Debug},
                                                  {"info", Level::Info},   {"warn", Level::Warn},
                                                  {"error", Level::Error}, {"off", Level::Off}};
  auto it = names.find(t);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

void Write(Level level, const std::string& message) {
  std::lock_guard lock(g_mutex);
  // Relies on Level values rising with severity. It also spares the sinks the filtered messages.
  if (level < g_level) return;
  Logger().log(ToSpd(level), message);
  // Sinks run in id order under g_mutex, so a sink must not call Write, AddSink or RemoveSink.
  for (auto& [id, sink] : g_sinks) sink(level, message);
}

int AddSink(Sink sink) {
  std::lock_guard lock(g_mutex);
  g_sinks[g_nextSink] = std::move(sink);
  // Ids start at 1 and are not reused after removal, so an old id cannot remove a newer sink.
  return g_nextSink++;
}

// An unknown id does nothing. Because of the lock, the sink is not running once this returns.
void RemoveSink(int id) {
  std::lock_guard lock(g_mutex);
  g_sinks.erase(id);
}

}  // namespace engine::log
