/*
 * Answers questions about network and memory from the operating system and hands addresses to the
 * opener program. Reachability walks the interface list through a holder that frees it, and keeps
 * the answer for a second in mutable members so the query can stay const. The offline and memoryMB
 * settings are checked first and win over what the system reports.
 */
#include "engine/platform/DesktopPlatform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <exception>

#include "engine/core/Debug.h"
#include "engine/platform/AddressOpener.h"

namespace engine {

namespace {

class InterfaceList {
 public:
  InterfaceList() {
    // After a failed call the pointer cannot be relied on; null makes the list empty and the
    // destructor skip the free.
    if (getifaddrs(&list_) != 0) list_ = nullptr;
  }
  ~InterfaceList() {
    if (list_) freeifaddrs(list_);
  }
  InterfaceList(const InterfaceList&) = delete;
  InterfaceList& operator=(const InterfaceList&) = delete;
  const ifaddrs* first() const { return list_; }

 private:
  ifaddrs* list_ = nullptr;
};

bool anyInterfaceUp() {
  InterfaceList list;
  for (const ifaddrs* i = list.first(); i; i = i->ifa_next) {
    // An interface without an address has a null ifa_addr, which must be skipped before sa_family
    // is read.
    if (!i->ifa_addr) continue;
    bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    bool loopback = i->ifa_flags & IFF_LOOPBACK;
    int family = i->ifa_addr->sa_family;
    if (up && !loopback && (family == AF_INET || family == AF_INET6)) return true;
  }
  return false;
}

}  // namespace

NetworkReachability DesktopPlatform::internetReachability() const {
  if (offline) return NetworkReachability::NotReachable;
  auto now = std::chrono::steady_clock::now();
  // Several components ask every frame; the interfaces change far more slowly than that.
  if (!checked_ || now - checkedAt_ > std::chrono::seconds(1)) {
    cached_ = anyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    checkedAt_ = now;
    checked_ = true;
  }
  return cached_;
}

int DesktopPlatform::systemMemoryMB() const {
  if (memoryMB > 0) return memoryMB;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so a 32-bit long cannot overflow: 4194304 pages of 4096 bytes give
  // 16384.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void DesktopPlatform::openURL(const std::string& url) {
  if (url.empty()) return;
  try {
    std::string error;
    if (!openAddressWith(opener, url, error)) {
      Debug::LogError("Platform: open " + url + " failed: " + error);
      return;
    }
    opened_.push_back(url);
    Debug::Log("Platform: open " + url);
  } catch (const std::exception& e) {
    Debug::LogError("Platform: open " + url + " failed: " + e.what());
  }
}

}  // namespace engine
