/*
 * Parses an HTTP answer piece by piece, without touching a socket. take() adds the new bytes to
 * pending_, and line() or body(), whichever stage_ calls for, eats from its front until the answer
 * ends, is refused or needs more bytes. A non-empty answer_.error is what marks a refusal. The
 * caller feeds take() while it returns true, calls closed() if the peer hangs up, and calls
 * finish() once at the end, because that moves the answer out.
 */
#include "sdk/remoteconfig/HttpAnswerReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace sdk {

bool HttpAnswerReader::take(const char* data, std::size_t size) {
  pending_.append(data, size);
  // One receive may hold several lines and part of the body, so steps repeat until one makes no
  // progress; the rest waits in pending_.
  while (!done_ && !failed()) {
    bool progressed = stage_ == Stage::Body ? body() : line();
    if (!progressed) break;
  }
  return !done_ && !failed();
}

void HttpAnswerReader::closed() {
  if (done_ || failed()) return;
  // Only a body with neither a length nor chunks may end this way; for the others a close means
  // bytes are missing.
  if (stage_ == Stage::Body && framing_ == Framing::UntilClose) {
    done_ = true;
    return;
  }
  answer_.error = stage_ == Stage::Body
                      ? "the connection closed after " + std::to_string(answer_.body.size()) + " bytes of the body"
                      : "the connection closed before the headers ended";
}

HttpAnswer HttpAnswerReader::finish() {
  // Worked out before the move, because failed() reads the error inside answer_.
  answer_.complete = done_ && !failed();
  return std::move(answer_);
}

bool HttpAnswerReader::line() {
  std::size_t end = pending_.find('\n');
  if (end == std::string::npos) {
    // The unfinished line is measured too, or a peer that sends no newline could make pending_
    // grow without end.
    if (pending_.size() > limits_.maxLineBytes)
      answer_.error = "a line of the answer is longer than " + std::to_string(limits_.maxLineBytes) + " bytes";
    return false;
  }
  if (end > limits_.maxLineBytes) {
    answer_.error = "a line of the answer is longer than " + std::to_string(limits_.maxLineBytes) + " bytes";
    return false;
  }
  std::string text = pending_.substr(0, end);
  pending_.erase(0, end + 1);
  // The carriage return is optional, so lines ending in a bare newline are read as well.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (stage_ == Stage::Status || stage_ == Stage::Headers || stage_ == Stage::Trailers) {
    // Status line, headers and trailers draw on one byte budget; chunk size lines are not counted
    // in it.
    headerBytes_ += end + 1;
    if (headerBytes_ > limits_.maxHeaderBytes) {
      answer_.error = "the headers are larger than " + std::to_string(limits_.maxHeaderBytes) + " bytes";
      return false;
    }
  }
  switch (stage_) {
    case Stage::Status:
      return status(text);
    case Stage::Headers:
      return header(text);
    case Stage::ChunkSize:
      return chunkSize(text);
    case Stage::ChunkEnd:
      // The line break after a chunk's data reads as an empty line. Anything else sets the error,
      // which stops the loop in take() despite the true returned here.
      if (!text.empty()) answer_.error = "a chunk does not end where its size says";
      stage_ = Stage::ChunkSize;
      return true;
    case Stage::Trailers:
      // Trailer lines are dropped; the empty one ends the answer.
      if (text.empty()) done_ = true;
      return true;
    default:
      return false;
  }
}

bool HttpAnswerReader::status(const std::string& text) {
  // "HTTP/1.1 200 OK"
  if (text.rfind("HTTP/1.", 0) != 0 || text.size() < 12 || text[8] != ' ') {
    answer_.error = "the answer is not HTTP";
    return false;
  }
  // In "HTTP/1.1 200 OK" the space is at index 8 and the code starts at 9; atoi stops at the next
  // space.
  answer_.status = std::atoi(text.c_str() + 9);
  stage_ = Stage::Headers;
  return true;
}

bool HttpAnswerReader::header(const std::string& text) {
  if (text.empty()) {
    stage_ = framing_ == Framing::Chunked ? Stage::ChunkSize : Stage::Body;
    // An empty body must end here: body() makes no progress without bytes, and a later close would
    // count as a failure.
    if (framing_ == Framing::Length && length_ == 0) done_ = true;
    return true;
  }
  if (++headers_ > limits_.maxHeaders) {
    answer_.error = "the answer has more than " + std::to_string(limits_.maxHeaders) + " headers";
    return false;
  }
  std::size_t colon = text.find(':');
  if (colon == std::string::npos) return true;
  std::string name = text.substr(0, colon);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string value = text.substr(colon + 1);
  value.erase(0, value.find_first_not_of(" \t"));
  // Chunked framing wins in either order: a length after it is ignored, and one before it is
  // overridden below.
  if (name == "content-length" && framing_ != Framing::Chunked) {
    char* end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(value.c_str(), &end, 10);
    if (errno != 0 || end == value.c_str()) {
      answer_.error = "the answer's length is not a number";
      return false;
    }
    if (n > limits_.maxBodyBytes) return tooLarge();
    framing_ = Framing::Length;
    length_ = static_cast<std::size_t>(n);
  } else if (name == "transfer-encoding") {
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (value.find("chunked") != std::string::npos) framing_ = Framing::Chunked;
  }
  return true;
}

bool HttpAnswerReader::chunkSize(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  // Sizes are hexadecimal, and parsing stops at the first other character: "1a;x=y" means 26
  // bytes.
  unsigned long long n = std::strtoull(text.c_str(), &end, 16);
  if (errno != 0 || end == text.c_str()) {
    answer_.error = "a chunk size is not a number";
    return false;
  }
  if (n == 0) {
    stage_ = Stage::Trailers;
    return true;
  }
  // The min keeps the subtraction from wrapping below zero. With a limit of 1000 and 900 bytes
  // read, a chunk of "65" (101) is refused before its data is taken.
  if (n > limits_.maxBodyBytes - std::min(limits_.maxBodyBytes, answer_.body.size())) return tooLarge();
  chunkLeft_ = static_cast<std::size_t>(n);
  stage_ = Stage::Body;
  return true;
}

bool HttpAnswerReader::body() {
  if (pending_.empty()) return false;
  std::size_t want = pending_.size();
  if (framing_ == Framing::Length) want = std::min(want, length_ - answer_.body.size());
  // With 10 bytes left in the chunk and 25 pending, 10 are taken and 15 stay for the lines that
  // follow.
  if (framing_ == Framing::Chunked) want = std::min(want, chunkLeft_);
  // Lengths and chunk sizes were checked on arrival, so this is the bound for a body that runs
  // until the close.
  if (answer_.body.size() + want > limits_.maxBodyBytes) return tooLarge();
  answer_.body.append(pending_, 0, want);
  pending_.erase(0, want);
  if (framing_ == Framing::Length && answer_.body.size() == length_) done_ = true;
  if (framing_ == Framing::Chunked && (chunkLeft_ -= want) == 0) stage_ = Stage::ChunkEnd;
  return true;
}

bool HttpAnswerReader::tooLarge() {
  answer_.bodyTooLarge = true;
  answer_.error = "the document is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes and was not read";
  return false;
}

}  // namespace sdk
