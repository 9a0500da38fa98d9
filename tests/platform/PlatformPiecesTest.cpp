/*
 * Tests the desktop side of the platform layer: reading the app config, deciding which addresses
 * may be opened and starting a program to open them, answering questions about the machine, and
 * sharing text through intents. Files are written to a temporary folder, and a small shell script
 * plays the opener so that a test can read back exactly what was passed to it. Config and opener
 * failures come back as false with an error text or a log line, while an intent that cannot be
 * handled throws. The installed config is reached through free functions, so it is shared state,
 * unlike the config objects filled by loadAppConfig.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/DesktopActivity.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Intent.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using testsupport::TempDir;

namespace {

// --- App config ------------------------------------------------------------------------------

TEST(AppConfigTest, TheShippedConfigNamesTheGameAndLeavesEveryAddressEmpty) {
  // Reads the real file from the source tree, so an edit to the shipped config can fail here.
  AppConfig c;
  std::string error;
  ASSERT_TRUE(loadAppConfig(testsupport::sourceDir() / "assets/config/app.json", c, error)) << error;
  EXPECT_EQ(c.productName, "Stick City");
  EXPECT_FALSE(c.applicationIdentifier.empty());
  EXPECT_FALSE(c.addresses.empty());
  for (auto& [key, value] : c.addresses) EXPECT_EQ(value, "") << key;
  EXPECT_EQ(c.address("no such key"), "");
  EXPECT_EQ(c.renderScale, 1.0f) << "the desktop window draws every pixel";
  // 0.25 is also the smallest scale the loader accepts.
  EXPECT_GE(c.webRenderScale, 0.25f);
  EXPECT_LT(c.webRenderScale, 1.0f) << "a phone's browser at a high pixel ratio is bound by filling pixels";
}

TEST(AppConfigTest, RenderScalesAreReadAndDefaultToFullResolution) {
  TempDir dir;
  testsupport::writeFile(dir / "scaled.json", R"({"renderScale": 0.75, "webRenderScale": 0.25})");
  testsupport::writeFile(dir / "plain.json", R"({"productName": "Hero"})");
  AppConfig scaled, plain;
  std::string error;
  ASSERT_TRUE(loadAppConfig(dir / "scaled.json", scaled, error)) << error;
  ASSERT_TRUE(loadAppConfig(dir / "plain.json", plain, error)) << error;
  // 0.75 and 0.25 are exact in binary, so the values can be compared without a tolerance. 0.25
  // also shows that the lower limit itself is allowed.
  EXPECT_EQ(scaled.renderScale, 0.75f);
  EXPECT_EQ(scaled.webRenderScale, 0.25f);
  EXPECT_EQ(plain.renderScale, 1.0f);
  EXPECT_EQ(plain.webRenderScale, 1.0f);
}

TEST(AppConfigTest, ABrokenFileNamesItselfAndWhereItIsWrong) {
  TempDir dir;
  // The message begins with the path to the wrong value inside the JSON, followed by what was
  // expected there.
  struct Case {
    const char* text;
    const char* message;
  };
  // The scale is tried below its range (0.1), above it (1.5) and as a text, and all three give the
  // same message. Valid JSON that is not an object and text that does not parse also share one
  // message.
  for (Case c : {Case{"{\"productName\": 3}", "/productName: expected a text"},
                 Case{"{\"addresses\": {\"rateUs\": false}}", "/addresses/rateUs: expected a text"},
                 Case{"{\"addresses\": []}", "/addresses: expected an object"},
                 Case{"{\"applicationIdentifier\": null}", "/applicationIdentifier: expected a text"},
                 Case{"{\"renderScale\": 0.1}", "/renderScale: expected a number from 0.25 to 1"},
                 Case{"{\"renderScale\": 1.5}", "/renderScale: expected a number from 0.25 to 1"},
                 Case{"{\"webRenderScale\": \"half\"}", "/webRenderScale: expected a number from 0.25 to 1"},
                 Case{"[1, 2]", "not a JSON object"}, Case{"{broken", "not a JSON object"}}) {
    SCOPED_TRACE(c.text);
    auto file = dir / "app.json";
    testsupport::writeFile(file, c.text);
    AppConfig out;
    // Set beforehand to show that a failed load leaves the caller's config as it was.
    out.productName = "kept";
    std::string error;
    EXPECT_FALSE(loadAppConfig(file, out, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(out.productName, "kept");
  }
  AppConfig out;
  std::string error;
  // A file that is not there is told apart from one with bad contents.
  EXPECT_FALSE(loadAppConfig(dir / "missing.json", out, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(AppConfigTest, AFileThatFailsToInstallKeepsTheConfigInUse) {
  TempDir dir;
  testsupport::writeFile(dir / "good.json", R"({"productName": "Hero", "addresses": {"rateUs": "https://r.example"}})");
  testsupport::writeFile(dir / "bad.json", R"({"productName": ["Hero"]})");
  Runtime launch;  // a fresh launch has nothing installed
  EXPECT_FALSE(appConfigInstalled());
  ASSERT_TRUE(installAppConfig(dir / "good.json"));
  LogCapture log;
  // The bad file gives productName a list, so it fails while the good config is installed, and the
  // two checks after the log line show that config still in use.
  EXPECT_FALSE(installAppConfig(dir / "bad.json"));
  EXPECT_TRUE(log.contains("Platform: app config "));
  EXPECT_EQ(appConfig().productName, "Hero");
  EXPECT_EQ(appConfig().address("rateUs"), "https://r.example");
  // Drops the installed values, after which the built-in ones answer again.
  resetAppConfig();
  EXPECT_EQ(appConfig().productName, "Stick City") << "the built-in default";
}

// --- Opening addresses -----------------------------------------------------------------------

TEST(AddressOpenerTest, OnlyWebAndMailAddressesAreHandedOn) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The scheme is matched without regard to case, and a line break refuses the whole address. A
  // mailto address may carry a subject and a body but no attachment field, since a mail program
  // that honours one would add a local file to the message. The field's name is compared without
  // regard to case and after percent-decoding: %61 is the letter a, so %61ttach counts as attach.
  for (Case c : {Case{"https://example.org/privacy", true}, Case{"HTTP://EXAMPLE.ORG", true},
                 Case{"mailto:team@example.org", true}, Case{"", false}, Case{"--help", false},
                 Case{"file:///etc/passwd", false}, Case{"/usr/bin/xterm", false}, Case{"javascript:alert(1)", false},
                 Case{"https://example.org/\nsecond line", false}, Case{"market://details?id=x", false},
                 Case{"mailto:team@example.org?subject=Hi&body=Stick%20City", true},
                 Case{"mailto:team@example.org?attach=/etc/passwd", false},
                 Case{"mailto:team@example.org?subject=x&Attachment=%2Fetc%2Fshadow", false},
                 Case{"mailto:team@example.org?%61ttach=/etc/passwd", false}}) {
    EXPECT_EQ(isOpenableAddress(c.url), c.ok) << c.url;
  }
}

TEST(AddressOpenerTest, OnlyShippedWebPagesOpenFromFiles) {
  TempDir dir;
  // The spaces make fileAddress write %20, so isOpenableAddress has to decode the path before it
  // can find the file.
  const auto folder = dir / "a page folder";
  std::filesystem::create_directories(folder);
  testsupport::writeFile(folder / "privacy.html", "<p>policy</p>");
  testsupport::writeFile(folder / "run.sh", "#!/bin/sh\n");
  // A link is judged by what it leads to. This one has a page's name but leads to something else
  // and is refused, while the next one leads to a real page and passes.
  std::filesystem::create_symlink("/etc/passwd", folder / "passwd.html");
  std::filesystem::create_symlink(folder / "privacy.html", folder / "linked.html");
  struct Case {
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {fileAddress(folder / "privacy.html"), true},
      {fileAddress(folder / "run.sh"), false},        // not a web page
      {fileAddress(folder / "missing.html"), false},  // nothing there
      {fileAddress(folder), false},                   // a folder
      {"file://relative/privacy.html", false},
      {fileAddress(folder / "passwd.html"), false},  // a link named like a page
      {fileAddress(folder / "linked.html"), true},   // a link to a page
  };
  for (const Case& c : cases) EXPECT_EQ(isOpenableAddress(c.url), c.ok) << c.url;
  EXPECT_NE(fileAddress(folder / "privacy.html").find("a%20page%20folder/privacy.html"), std::string::npos);
}

/// A stand-in opener that writes how many arguments it got and each one, a line each.
std::filesystem::path recordingOpener(const TempDir& dir, int exitCode = 0) {
  // The script finds its own folder through $0 and writes args.txt there. The count is written
  // with > and so replaces an earlier record, and the arguments are appended after it. Making the
  // opener again in the same folder overwrites the script.
  auto script = dir / "opener.sh";
  testsupport::writeFile(script,
                         "#!/bin/sh\nout=\"$(dirname \"$0\")/args.txt\"\nprintf '%s\\n' \"$#\" > \"$out\"\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; done\nexit " +
                             std::to_string(exitCode) + "\n");
  // The file has to be executable, or it could not be started as a program.
  chmod(script.c_str(), 0755);
  return script;
}

TEST(AddressOpenerTest, TheAddressArrivesAsOneArgumentAndNothingInItIsRun) {
  TempDir dir;
  auto opener = recordingOpener(dir);
  // The spaces, semicolon, quotes, $( ) and backticks would split the address or run commands if a
  // shell ever read it.
  std::string url = "https://example.org/a b?x=1;touch " + (dir / "pwned").string() + "&y=$(touch " +
                    (dir / "pwned2").string() + ")'\"`id`";
  std::string error;
  ASSERT_TRUE(openAddressWith(opener.string(), url, error, true)) << error;
  // The leading 1 is the argument count, so the address was not split at its spaces, and the rest
  // must match it byte for byte. The record can be read at once because this call, with true as
  // its last argument, returns after the opener has finished.
  EXPECT_EQ(testsupport::readFile(dir / "args.txt"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
}

TEST(AddressOpenerTest, AnOpenerThatIsMissingOrFailsIsReported) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(openAddressWith("no-such-opener-for-stick-city", "https://example.org", error, true));
  EXPECT_NE(error.find("cannot start no-such-opener-for-stick-city"), std::string::npos) << error;
  // This opener starts properly but ends with 3, so a failure is told from the exit code as well
  // as from a failed start.
  auto failing = recordingOpener(dir, 3);
  EXPECT_FALSE(openAddressWith(failing.string(), "https://example.org", error, true));
  EXPECT_NE(error.find("exited with 3"), std::string::npos) << error;
  // The address is checked before the opener is started: the error says refused, not exited with
  // 3.
  EXPECT_FALSE(openAddressWith(failing.string(), "file:///etc/shadow", error, true));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  EXPECT_NE(error.find("the app's own .html pages"), std::string::npos) << error;
}

TEST(DesktopPlatformTest, OpenURLHandsOnWhatItMayAndLogsWhatFails) {
  TempDir dir;
  DesktopPlatform desktop;
  desktop.opener = recordingOpener(dir).string();
  LogCapture log;
  desktop.openURL("");
  desktop.openURL("file:///etc/passwd");
  // The opener is looked up at each call, so it can be exchanged between two of them.
  desktop.opener = "no-such-opener-for-stick-city";
  desktop.openURL("https://example.org/b");
  desktop.opener = recordingOpener(dir).string();
  desktop.openURL("https://example.org/a");
  // Only an address that was really handed on is listed, not the refused one nor the one whose
  // opener could not start.
  EXPECT_EQ(desktop.openedURLs(), (std::vector<std::string>{"https://example.org/a"}));
  EXPECT_TRUE(log.contains("Platform: open file:///etc/passwd failed: refused"));
  EXPECT_TRUE(log.contains("Platform: open https://example.org/b failed: cannot start"));
  EXPECT_TRUE(log.has("Platform: open https://example.org/a"));
  // The opener runs on its own; its record appears shortly.
  auto args = dir / "args.txt";
  // Waits at most 200 times 10 ms, about 2 s, and stops as soon as the file is there.
  for (int i = 0; i < 200 && !std::filesystem::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The script creates the file with the count and adds the address afterwards, so a file that
  // exists may still be half written. This waits for the address line too.
  for (int i = 0; i < 200 && testsupport::readFile(args).find("https://example.org/a\n") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(testsupport::readFile(args), "1\nhttps://example.org/a\n");
}

TEST(DesktopPlatformTest, OfflineIsNeverReachableAndMemoryIsTheMachines) {
  DesktopPlatform desktop;
  desktop.offline = true;
  EXPECT_EQ(desktop.internetReachability(), NetworkReachability::NotReachable);
  EXPECT_GT(desktop.systemMemoryMB(), 0);
  // A value set here replaces the amount read from the machine.
  desktop.memoryMB = 1536;
  EXPECT_EQ(desktop.systemMemoryMB(), 1536) << "--memory-mb wins";
  EXPECT_FALSE(desktop.quitRequested());
  // Only notes the request, so the process goes on and the flag can be read.
  desktop.quit();
  EXPECT_TRUE(desktop.quitRequested());
}

// --- Intents -------------------------------------------------------------------------------

TEST(DesktopActivityTest, OnlyAPlainTextSendIsHandled) {
  DesktopActivity desktop;
  Intent send;
  send.setAction(Intent::ACTION_SEND).setType("text/plain").putExtra(Intent::EXTRA_TEXT, "hello");
  desktop.startActivity(send);
  // The chooser is opened up and the intent inside it is handled, so the same text is recorded a
  // second time.
  desktop.startActivity(Intent::createChooser(send, "Share"));
  EXPECT_EQ(desktop.sharedTexts(), (std::vector<std::string>{"hello", "hello"}));

  // A copy of the working intent that still has its text, so the type alone is the reason it is
  // turned down.
  Intent picture = send;
  picture.setType("image/png");
  Intent view;
  view.setAction("android.intent.action.VIEW");
  // A chooser without an intent inside it.
  Intent emptyChooser;
  emptyChooser.setAction(Intent::ACTION_CHOOSER);
  Intent noText;
  noText.setAction(Intent::ACTION_SEND).setType("text/plain");
  for (const Intent* bad : {&picture, &view, &emptyChooser, &noText})
    EXPECT_THROW(desktop.startActivity(*bad), PlatformError);
  // The four that threw left nothing behind in the record.
  EXPECT_EQ(desktop.sharedTexts().size(), 2u);
}

TEST(IntentTest, AChooserCarriesItsIntentAndTitle) {
  Intent send;
  send.setAction(Intent::ACTION_SEND).putExtra(Intent::EXTRA_TEXT, "t").setType("text/plain");
  Intent chooser = Intent::createChooser(send, "Share");
  // Changed after the chooser was made, so a chooser that merely pointed at send would show the
  // new text.
  send.putExtra(Intent::EXTRA_TEXT, "changed later");
  // Stops the test here if there is no target, because the next line dereferences it.
  ASSERT_NE(chooser.target(), nullptr);
  EXPECT_EQ(chooser.target()->extra(Intent::EXTRA_TEXT), "t") << "the chooser keeps its own copy";
  EXPECT_EQ(chooser.extra(Intent::EXTRA_TITLE), "Share");
  EXPECT_EQ(send.target(), nullptr);
  EXPECT_EQ(send.extra("missing"), "");
}

}  // namespace
