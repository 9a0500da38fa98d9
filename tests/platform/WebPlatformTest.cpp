/*
 * Checks two parts of the web platform without a browser: webAddressOf, which turns page files
 * under the shipped folder into addresses relative to the site, and FlushingSettingsStore, which
 * wraps another store and runs a callback after each write.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/AddressOpener.h"
#include "engine/platform/FlushingSettingsStore.h"
#include "engine/platform/WebPlatform.h"
#include "engine/store/MemorySettingsStore.h"

namespace {

struct AddressCase {
  std::string url;
  std::string opened;  // empty: refused
};

TEST(WebPlatformTest, ShippedPagesBecomeAddressesOnTheSiteAndOnlyWebAddressesPass) {
  const AddressCase cases[] = {
      {"https://example.com/privacy", "https://example.com/privacy"},
      {"mailto:team@example.com", "mailto:team@example.com"},
      {engine::fileAddress("/assets/pages/privacy.html"), "assets/pages/privacy.html"},
      {engine::fileAddress("/assets/pages/terms of use.html"), "assets/pages/terms%20of%20use.html"},
      {"file:///assets/../etc/passwd", ""},
      {"file:///assets/", ""},
      {"file:///data/settings.db", ""},
      {"javascript:alert(1)", ""},
      {"--help", ""},
  };
  // With /assets as the root, pages below it lose only the leading slash and keep their %20.
  // Leaving the root through .., naming the bare folder or starting elsewhere is refused.
  for (const auto& c : cases) EXPECT_EQ(engine::webAddressOf(c.url, "/assets"), c.opened) << c.url;
}

TEST(WebPlatformTest, EveryWriteIsFlushedAfterItReachesTheStore) {
  engine::MemorySettingsStore inner;
  int flushes = 0;
  // -1 is never written as a score, so it would remain if the flush ran before the write or not at
  // all.
  int seenByFlush = -1;
  engine::FlushingSettingsStore store(inner, [&] {
    ++flushes;
    seenByFlush = inner.getInt("Score", -1);
  });
  store.setInt("Score", 5);
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(seenByFlush, 5);  // the flush copies out what was just written
  EXPECT_EQ(store.getInt("Score"), 5);
  EXPECT_TRUE(store.hasKey("Score"));
  EXPECT_EQ(store.getInt("Missing", 7), 7);
  EXPECT_EQ(flushes, 1);  // reads flush nothing
  store.setInt("Mode", 2);
  EXPECT_EQ(flushes, 2);
  EXPECT_EQ(store.all().size(), 2u);
}

}  // namespace
