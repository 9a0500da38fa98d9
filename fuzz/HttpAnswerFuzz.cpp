// What a server sends back to a remote configuration fetch, arriving in pieces of every size.
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/remoteconfig/HttpAnswerReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks how the answer is cut into receives; small limits reach every bound.
  std::size_t piece = 1 + data[0] % 64;
  sdk::HttpLimits limits;
  limits.maxLineBytes = 256;
  limits.maxHeaders = 16;
  limits.maxHeaderBytes = 2048;
  limits.maxBodyBytes = 4096;
  sdk::HttpAnswerReader reader(limits);
  std::string text = fuzzsupport::text(data + 1, size - 1);
  bool more = true;
  for (std::size_t at = 0; more && at < text.size(); at += piece)
    more = reader.take(text.data() + at, std::min(piece, text.size() - at));
  if (more) reader.closed();
  sdk::HttpAnswer answer = reader.finish();
  if (answer.body.size() > limits.maxBodyBytes) __builtin_trap();
  return 0;
}
