// Every file the game reads from outside (named on the command line, in the data folder, a
// downloaded configuration) goes through one bounded reader: whatever the name leads to, each
// reader answers at once with a message saying what it found, and reads no more than its limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iostream>

#include "engine/anim/AnimatorController.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppConfig.h"
#include "sdk/ads/AdsScript.h"
#include "sdk/remoteconfig/ConfigFetch.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReaders = 5;
const char* const kReaderNames[kReaders] = {"input script", "ads behaviour", "app config", "animator", "remote config"};

struct Row {
  std::array<bool, kReaders> accepted{};
  std::array<bool, kReaders> said{};  // the message names what was found
  std::array<char[160], kReaders> message{};
};

// Runs every reader on file; said records whether its message holds expected.
Row readWithEveryReader(const fs::path& file, const std::string& expected) {
  Row row;
  std::array<std::string, kReaders> messages;
  {
    engine::LogCapture log;
    engine::World world;
    engine::InputSystem input(world);
    row.accepted[0] = input.loadScript(file);
    messages[0] = log.entries().empty() ? "" : log.entries()[0].text;
  }
  std::string error;
  row.accepted[1] = sdk::loadAdsScript(file, error).has_value();
  messages[1] = error;
  engine::AppConfig config;
  error.clear();
  row.accepted[2] = engine::loadAppConfig(file, config, error);
  messages[2] = error;
  error.clear();
  row.accepted[3] = engine::AnimatorController::loadFile(file, error) != nullptr;
  messages[3] = error;
  sdk::FetchResult fetched = sdk::fetchDocument("file:" + file.string());
  row.accepted[4] = fetched.ok;
  messages[4] = fetched.message;
  for (int r = 0; r < kReaders; ++r) {
    row.said[r] = messages[r].find(expected) != std::string::npos;
    std::snprintf(row.message[r], sizeof row.message[r], "%s", messages[r].c_str());
  }
  return row;
}

TEST(OutsideFiles, SpecialFilesAreRefusedAtOnceByEveryReaderSayingWhatTheyAre) {
  testsupport::TempDir dir;
  fs::create_directory(dir / "folder.json");
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero.json");
  {
    // Sparse: 3 GB long, no disk used; a reader that read it would need gigabytes.
    std::ofstream(dir / "sparse.json").put('{');
    ASSERT_EQ(truncate((dir / "sparse.json").c_str(), 3LL << 30), 0);
  }
  struct Case {
    std::string name;
    fs::path file;
    std::string expected;
  };
  const Case cases[] = {
      {"folder", dir / "folder.json", "a folder"},
      {"FIFO", dir / "fifo.json", "a FIFO"},
      {"/dev/zero", "/dev/zero", "a character device"},
      {"link to /dev/zero", dir / "zero.json", "a character device"},
      {"3 GB sparse file", dir / "sparse.json", "larger than"},
      {"missing file", dir / "missing.json", "cannot be read"},
  };
  for (const Case& c : cases) {
    auto row = storetest::runWithin(20, [&] { return readWithEveryReader(c.file, c.expected); });
    ASSERT_TRUE(row.has_value()) << c.name << ": a reader hung or died";
    for (int r = 0; r < kReaders; ++r) {
      std::cout << "[ file    ] " << c.name << " / " << kReaderNames[r] << ": "
                << (row->accepted[r] ? "ACCEPTED" : "refused") << ": " << row->message[r] << "\n";
      EXPECT_FALSE(row->accepted[r]) << c.name << " / " << kReaderNames[r];
      EXPECT_TRUE(row->said[r]) << c.name << " / " << kReaderNames[r] << ": " << row->message[r];
    }
  }
}

TEST(OutsideFiles, AFileGrowingWhileReadIsCutOffAtTheLimit) {
  testsupport::TempDir dir;
  fs::path file = dir / "growing.json";
  testsupport::writeFile(file, std::string(100, ' '));
  // Another program appending: the size seen before reading no longer holds.
  std::string error;
  std::ofstream appender(file, std::ios::app);
  appender << std::string(5000, ' ');
  appender.flush();
  EXPECT_FALSE(engine::readBoundedFile(file, 1000, error).has_value());
  EXPECT_NE(error.find("larger than 1000 bytes"), std::string::npos) << error;
  auto whole = engine::readBoundedFile(file, 10000, error);
  ASSERT_TRUE(whole.has_value()) << error;
  EXPECT_EQ(whole->size(), 5100u);
}

}  // namespace
