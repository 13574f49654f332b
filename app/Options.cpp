/*
 * Fills an Options from argv in two passes. CLI11 first binds the options to fields or locals and
 * checks each value alone; the code after the parse converts what was kept as text (--stages,
 * --set), refuses options that do not go together and tests the places the run will write to. An
 * option not given leaves its field at the default, and the later checks tell absent from given by
 * those defaults. The first failure prints its reason and returns 2.
 */
#include "app/Options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/io/Text.h"

namespace {
// Why a file cannot be written at `path` (its folder missing or read-only), or "".
std::string UnwritableFile(const std::string& path) {
  // A bare name such as out.png has no parent path; it lands in the current directory, which the
  // next line fills in.
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return "the folder " + dir.string() + " does not exist";
  if (access(dir.c_str(), W_OK) != 0) return "the folder " + dir.string() + " is not writable";
  return "";
}

// Why `dir` cannot take our files: it is not a folder and cannot be made one, or is read-only.
std::string UnwritableFolder(const std::string& dir) {
  std::error_code ec;
  // Makes missing parents too. Its result is not tested: the is_directory call below decides, and
  // it also accepts a folder that was already there.
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec))
    return "cannot create the folder " + dir + (ec ? ": " + ec.message() : "");
  if (access(dir.c_str(), W_OK) != 0) return "the folder " + dir + " is not writable";
  return "";
}

// A CLI11 validator accepts by returning an empty string; any other text is the error. Empty
// values are refused because the checks below read an empty field as an option not given, so
// --report "" would otherwise be ignored.
const CLI::Validator NotEmpty([](std::string& s) { return s.empty() ? std::string("must not be empty") : ""; },
                              "NOT EMPTY");
}  // namespace

#include "app/WindowChoice.h"

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  constexpr long kMaxFrames = 1'000'000'000'000L;  // 500 years at 60 frames a second
  constexpr int kMaxStage = 1'000'000'000;
  CLI::App app{"Turnstrike: swipe, dash and strike through turns of monsters."};
  app.set_version_flag("--version", "Turnstrike 1.7");
  app.add_flag("--headless", o.headless, "Run without a window, GPU or sound device");
  app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Range(0L, kMaxFrames));
  app.add_option("--fixed-dt", o.fixedDt, "Seconds per frame in a headless run")->check(CLI::Range(0.0001f, 1.0f));
  app.add_option("--seed", o.seed, "Seed of the random generator");
  app.add_option("--data-dir", o.dataDir, "Folder of the game's data")->check(CLI::ExistingDirectory);
  app.add_option("--save-dir", o.saveDir, "Folder of the settings database; the log goes there too when it is given")
      ->check(NotEmpty);
  app.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  app.add_flag("--developer", o.developer, "Developer mode: videos count as watched, lots of gold");
  app.add_flag("--keep-playing-unfocused", o.keepPlayingUnfocused,
               "A battle goes on when the window loses focus (for scripted window runs)");
  std::vector<std::string> sets;
  // Takes one value per --set. Without allow_extra_args(false) a vector option would also swallow
  // the words that follow it.
  app.add_option("--set", sets, "Override a deployment setting, KEY=VALUE (repeatable)")->allow_extra_args(false);
  app.add_flag("--validate-data", o.validateData, "Check the game's data and exit");
  app.add_option("--print-stage", o.printStage, "Print the stage the game would fight as JSON and exit")
      ->check(CLI::PositiveNumber);
  app.add_option("--screenshot", o.screenshot, "Write the last frame (see --frames) to this PNG file")->check(NotEmpty);
  app.add_flag("--autoplay", o.autoplay, "The bot plays --stages through the real screens (headless)");
  std::string stages;
  app.add_option("--stages", stages, "Stages for --autoplay, A-B (or one stage A)");
  app.add_option("--report", o.report, "JSON report of an --autoplay run")->check(NotEmpty);
  app.add_option("--come-back-hours", o.comeBackHours,
                 "With --autoplay: a player who comes back later; the game's clock moves on H hours after each battle")
      ->check(CLI::Range(0.0, 1000.0));
  app.add_option("--trace-bits", o.traceBits,
                 "With --autoplay: log a digest of the world's exact bits every N frames (to find where two builds part)")
      ->check(CLI::Range(1, 1000000));
  app.add_option("--dump-bits", o.dumpBits, "With --autoplay: log every object's exact pose bits at frame F")
      ->check(CLI::Range(0, 100000000));
  app.add_flag("--window", o.window, "With --autoplay: play in the game window (needs a display)");
  app.add_option("--shots", o.shots, "Write one PNG per screen of a scripted run into DIR and exit")->check(NotEmpty);
  app.add_option("--shots-until", o.shotsUntil, "With --shots: stop after the picture NAME (e.g. battle)")->check(NotEmpty);
  app.add_option("--gl", o.gl, "GL context: core (OpenGL 3.3) or es3 (OpenGL ES 3.0, as on a phone)")
      ->check(CLI::IsMember({"core", "es3"}));
  app.add_flag("--fullscreen", o.fullscreen, "Play fullscreen (remembered; F11 toggles)");
  app.add_option("--window-size", o.windowSize, "Window size WxH, e.g. 720x1280 (remembered)")
      ->check(CLI::Validator(
          [](std::string& s) {
            // The validator only tests the text: w and h are dropped and the string itself is kept
            // in windowSize.
            int w, h;
            return ParseWindowSize(s, w, h) ? std::string() : "expects WxH, each side 160 to 16384, got " + s;
          },
          "WxH"));
  app.add_option("--record", o.record, "Write the replay of the battles of this run to FILE (default: the last 20 "
                                       "in the save folder's replays/)");
  app.add_option("--replay", o.replay, "Play a replay file back (in the window, or --headless as fast as it goes) "
                                       "and check it; exit 0 when it matches")
      ->check(CLI::ExistingFile);
  // CLI11 reports --help and --version by throwing. Both types derive from ParseError, so they are
  // caught first; in the last handler they would return 2 instead of the 0 that exit gives them.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  // NaN passes every range check; refuse it by name.
  if (!std::isfinite(o.fixedDt)) {
    fprintf(stderr, "--fixed-dt must be a number of seconds in 0.0001..1\n");
    return 2;
  }
  if (!stages.empty()) {
    // "3-7" splits at index 1 into 3 and 7. "5" has no dash: substr(0, npos) is the whole text and
    // B copies A, giving 5 to 5.
    auto dash = stages.find('-');
    auto a = engine::ParseInteger<int>(stages.substr(0, dash));
    auto b = dash == std::string::npos ? a : engine::ParseInteger<int>(stages.substr(dash + 1));
    // The null tests come first, so the values are read only when both parts parsed. "7-3" fails
    // because B is below A.
    if (!a || !b || *a < 1 || *b < *a || *b > kMaxStage) {
      fprintf(stderr, "--stages expects A-B with 1 <= A <= B <= %d, got \"%s\"\n", kMaxStage, stages.c_str());
      return 2;
    }
    o.stageFrom = *a;
    o.stageTo = *b;
  }
  // Each test compares with the value that means off: 0 hours, 0 for --trace-bits (its range
  // starts at 1), and -1 for --dump-bits, since frame 0 is a valid choice. An explicit
  // --come-back-hours 0 therefore passes without --autoplay.
  if ((!stages.empty() || !o.report.empty() || o.comeBackHours > 0.0 || o.traceBits > 0 || o.dumpBits >= 0) && !o.autoplay) {
    fprintf(stderr, "--stages, --report, --come-back-hours, --trace-bits and --dump-bits go with --autoplay\n");
    return 2;
  }
  if (!o.replay.empty() && (o.autoplay || !o.shots.empty() || !o.record.empty())) {
    fprintf(stderr, "--replay goes alone (with --headless, --data-dir, --log-level)\n");
    return 2;
  }
  // Files the run will write are checked now, not after the whole run.
  for (auto [name, path] : {std::pair<const char*, std::string>{"--report", o.report}, {"--screenshot", o.screenshot}, {"--record", o.record}}) {
    if (path.empty()) continue;
    if (auto why = UnwritableFile(path); !why.empty()) {
      fprintf(stderr, "%s %s: %s\n", name, path.c_str(), why.c_str());
      return 2;
    }
  }
  if (!o.shotsUntil.empty() && o.shots.empty()) {
    fprintf(stderr, "--shots-until goes with --shots\n");
    return 2;
  }
  // Unlike the file check above, this one creates the folder when it is missing.
  if (!o.shots.empty())
    if (auto why = UnwritableFolder(o.shots); !why.empty()) {
      fprintf(stderr, "--shots %s: %s\n", o.shots.c_str(), why.c_str());
      return 2;
    }
  // Split at the first '=': "a=b=c" gives key a and value b=c, "a=" gives an empty value, and "=b"
  // is refused. A key given twice keeps the last value. Key names are not checked here; BootWorld
  // passes its settings to DeploymentSettings::Apply.
  for (const auto& s : sets) {
    auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0) {
      fprintf(stderr, "--set expects KEY=VALUE, got \"%s\"\n", s.c_str());
      return 2;
    }
    o.settings[s.substr(0, eq)] = s.substr(eq + 1);
  }
  return std::nullopt;
}
