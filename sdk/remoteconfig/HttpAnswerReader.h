#pragma once

#include <cstddef>
#include <string>

#include "sdk/remoteconfig/HttpGet.h"

namespace sdk {

/// Reads an HTTP/1.1 answer as its bytes arrive: status line, headers, then a body framed by
/// Content-Length, by chunks, or by the end of the connection, refusing whatever passes limits.
class HttpAnswerReader {
 public:
  explicit HttpAnswerReader(const HttpLimits& limits) : limits_(limits) {}

  /// Takes the next bytes; false once the answer is whole or refused.
  bool take(const char* data, std::size_t size);
  /// The peer closed the connection: a body framed by it ends here.
  void closed();
  bool failed() const { return !answer_.error.empty(); }
  bool done() const { return done_; }
  /// What was read; complete only when the answer was whole and within the limits.
  HttpAnswer finish();

 private:
  enum class Stage { Status, Headers, Body, ChunkSize, ChunkEnd, Trailers, Done };
  enum class Framing { Length, Chunked, UntilClose };

  // One line of the status, headers, chunk sizes or trailers; false when it is not whole yet.
  bool line();
  bool status(const std::string& text);
  bool header(const std::string& text);
  bool chunkSize(const std::string& text);
  bool body();
  bool tooLarge();

  const HttpLimits& limits_;
  HttpAnswer answer_;
  std::string pending_;
  Stage stage_ = Stage::Status;
  Framing framing_ = Framing::UntilClose;
  std::size_t length_ = 0;
  std::size_t chunkLeft_ = 0;
  std::size_t headerBytes_ = 0;
  int headers_ = 0;
  bool done_ = false;
};

}  // namespace sdk
