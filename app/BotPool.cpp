/*
 * Spreads bot games over forked processes. Each worker takes the next job index from a counter in
 * shared memory, plays it and writes the result as one text line to its own pipe. The parent polls
 * the pipes and stores each line by its index, so the order in which games finish does not matter.
 * When no shared memory or no worker can be had, the jobs are played in this process instead.
 */
#include "app/BotPool.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

namespace app {

namespace {

// One result as a line; floats in hexadecimal so the parent reads back exactly what was played.
std::string encode(size_t index, const BotResult& r) {
  // The index comes first so the parent knows which slot to fill, and the ending comes last
  // because it may contain spaces.
  char line[256];
  std::snprintf(line, sizeof line, "%zu %d %a %a %a %d %d %s\n", index, r.won ? 1 : 0, static_cast<double>(r.seconds),
                static_cast<double>(r.countdown), static_cast<double>(r.health), r.coins, r.targetsLeft,
                r.ending.c_str());
  return line;
}

// Fills the played values of one slot and leaves its job alone, which playAll has already set. A
// line with missing fields or an index outside the results is refused.
bool decode(const std::string& line, std::vector<BotResult>& out) {
  size_t index = 0;
  int won = 0, coins = 0, left = 0, consumed = 0;
  double seconds = 0, countdown = 0, health = 0;
  // %n is not counted in sscanf's return value, so seven means that every number was read. It
  // stores where the ending starts, after the blank.
  if (std::sscanf(line.c_str(), "%zu %d %la %la %la %d %d %n", &index, &won, &seconds, &countdown, &health, &coins,
                  &left, &consumed) < 7 ||
      index >= out.size())
    return false;
  BotResult& r = out[index];
  r.won = won != 0;
  r.seconds = static_cast<float>(seconds);
  r.countdown = static_cast<float>(countdown);
  r.health = static_cast<float>(health);
  r.coins = coins;
  r.targetsLeft = left;
  r.ending = line.substr(static_cast<size_t>(consumed));
  return true;
}

// A write to a pipe may take only part of the text, so it goes on from where the last one stopped.
void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// fetch_add gives each index to one worker only. With 3 jobs and 2 workers, indices 0 to 2 are
// played, and 3 and 4 end the two loops.
[[noreturn]] void work(const std::vector<BotJob>& jobs, std::atomic<size_t>& next, int fd, float fps) {
  for (size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1))
    writeAll(fd, encode(i, playLevel(jobs[i], fps)));
  ::close(fd);
  // _exit skips the exit handlers and static destructors copied from the parent, but also the
  // flushing of stdio, which is therefore done by hand.
  std::fflush(nullptr);
  ::_exit(0);
}

// Reads every worker's lines until each has closed its end.
void collect(std::vector<int>& fds, std::vector<BotResult>& results) {
  // One buffer per worker, since a read can end in the middle of a line.
  std::vector<std::string> pending(fds.size());
  size_t open = fds.size();
  while (open > 0) {
    std::vector<pollfd> polls;
    for (int fd : fds)
      if (fd >= 0) polls.push_back({fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0) continue;
    for (const pollfd& p : polls) {
      // A worker that has closed its end with nothing left to read may report only POLLHUP; the
      // read then returns 0 and retires the pipe.
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      // polls leaves out the closed pipes, so its positions do not match fds and the slot is
      // looked up by descriptor.
      size_t w = 0;
      while (fds[w] != p.fd) ++w;
      char buffer[4096];
      ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      if (n <= 0) {
        ::close(p.fd);
        fds[w] = -1;
        --open;
        continue;
      }
      pending[w].append(buffer, static_cast<size_t>(n));
      // One read may bring several lines; each full one is decoded and cut off, and an unfinished
      // tail waits for the next read.
      for (size_t eol; (eol = pending[w].find('\n')) != std::string::npos; pending[w].erase(0, eol + 1))
        if (!decode(pending[w].substr(0, eol), results))
          std::cerr << "stickcity bot: unreadable result from a worker\n";
    }
  }
}

}  // namespace

std::vector<BotResult> playAll(const std::vector<BotJob>& jobs, int workers, float fps) {
  std::vector<BotResult> results(jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    results[i].job = jobs[i];
    results[i].ending = "worker lost";
  }
  if (workers <= 1) {
    for (size_t i = 0; i < jobs.size(); ++i) results[i] = playLevel(jobs[i], fps);
    return results;
  }
  // The next job to take, shared by the workers so the long levels spread over all of them.
  void* shared =
      ::mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return playAll(jobs, 1, fps);
  auto* next = new (shared) std::atomic<size_t>(0);
  // Text still buffered at the fork would be copied into each child and printed again when the
  // child flushes.
  std::fflush(nullptr);
  std::vector<int> fds;
  std::vector<pid_t> children;
  for (int w = 0; w < workers; ++w) {
    int pipeEnds[2];
    // A failed pipe or fork only ends the making of workers; those already started share out all
    // the jobs.
    if (::pipe(pipeEnds) != 0) break;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(pipeEnds[0]);
      for (int fd : fds) ::close(fd);
      work(jobs, *next, pipeEnds[1], fps);
    }
    ::close(pipeEnds[1]);
    // The parent has just closed its copy of the write end. Were it left open, collect would never
    // see the end of this pipe.
    if (pid < 0) {
      ::close(pipeEnds[0]);
      break;
    }
    fds.push_back(pipeEnds[0]);
    children.push_back(pid);
  }
  collect(fds, results);
  // Only after the pipes are drained: a worker blocked on a full pipe would never exit.
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
  ::munmap(shared, sizeof(std::atomic<size_t>));
  if (children.empty()) return playAll(jobs, 1, fps);
  return results;
}

}  // namespace app
