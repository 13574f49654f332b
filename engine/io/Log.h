#pragma once
// Logging for the whole program. Thin over spdlog so that widely included headers stay light;
// tests can add a sink to look at what was written.
#include <cstddef>
#include <functional>
#include <string>
#include <fmt/format.h>

namespace engine::log {

enum class Level { Trace, Debug, Info, Warn, Error, Off };

// With a file, lines also go there; the file rotates at kFileMaxBytes and at every Init, and
// the kFilesKept newest earlier files stay (name.1.log is the one before).
inline constexpr std::size_t kFileMaxBytes = 5 * 1024 * 1024;
inline constexpr std::size_t kFilesKept = 3;
void Init(Level level, const std::string& file = {});
// Lines the log file refused since start (each also reported on the console, the first one).
int WriteErrors();
void SetLevel(Level level);
bool ParseLevel(const std::string& text, Level& out);

void Write(Level level, const std::string& message);
inline void Debug(const std::string& m) { Write(Level::Debug, m); }
inline void Info(const std::string& m) { Write(Level::Info, m); }
inline void Warn(const std::string& m) { Write(Level::Warn, m); }
inline void Error(const std::string& m) { Write(Level::Error, m); }

template <class... A> void Debugf(fmt::format_string<A...> f, A&&... a) { Write(Level::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void Infof(fmt::format_string<A...> f, A&&... a) { Write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void Warnf(fmt::format_string<A...> f, A&&... a) { Write(Level::Warn, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void Errorf(fmt::format_string<A...> f, A&&... a) { Write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

// A sink sees every line at or above the current level. Returns an id for RemoveSink.
using Sink = std::function<void(Level, const std::string&)>;
int AddSink(Sink sink);
void RemoveSink(int id);

}  // namespace engine::log
