/*
 * Carries mixed sound from the game's thread to an AudioWorklet through a queue of chunks. Once a
 * frame, pump asks the page how many frames the queue lacks, mixes that many into one reused
 * buffer and posts a copy, which the worklet plays at its own pace. The two sides share no play
 * position: the page estimates the backlog as frames written less the audio clock. open must
 * succeed before pump does anything.
 */
#include "web/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/core/Debug.h"

namespace web {

namespace {

constexpr int kChannels = 2;
constexpr float kMinAhead = 0.05f;  // seconds of sound queued at least...
constexpr float kMaxAhead = 0.2f;   // ...and at most, whatever the frame rate
constexpr int kQuantum = 128;       // the frames a worklet plays per call

// clang-format off
// The worklet plays the queued chunks of interleaved stereo and silence when they run out.
EM_JS(int, scAudioOpen, (), {
  if (!window.AudioWorkletNode || !window.AudioContext) return 0;
  const ctx = new AudioContext({latencyHint: "interactive"});
  if (!ctx.audioWorklet) { ctx.close(); return 0; }
  const a = Module.scAudio = {ctx: ctx, node: null, written: 0, posted: 0, worklet: true};
  const code = `class ScOutput extends AudioWorkletProcessor {
    constructor() { super(); this.queue = []; this.offset = 0; this.port.onmessage = (e) => this.queue.push(e.data); }
    process(inputs, outputs) {
      const left = outputs[0][0], right = outputs[0][1] || left;
      let n = 0;
      while (n < left.length && this.queue.length) {
        const chunk = this.queue[0], frames = chunk.length / 2;
        // Takes what both the output block and the front chunk still have; offset carries a partly
        // played chunk into the next call. A 2304-frame chunk lasts 18 calls of 128.
        const take = Math.min(left.length - n, frames - this.offset);
        for (let k = 0; k < take; k++) { left[n + k] = chunk[2 * (this.offset + k)]; right[n + k] = chunk[2 * (this.offset + k) + 1]; }
        n += take; this.offset += take;
        if (this.offset >= frames) { this.queue.shift(); this.offset = 0; }
      }
      for (; n < left.length; n++) { left[n] = 0; right[n] = 0; }
      // True keeps the processor alive through silence; it has no inputs to do so.
      return true;
    }
  }
  registerProcessor("sc-output", ScOutput);`;
  const url = URL.createObjectURL(new Blob([code], {type: "text/javascript"}));
  ctx.audioWorklet.addModule(url).then(function() {
    a.node = new AudioWorkletNode(ctx, "sc-output", {numberOfInputs: 0, outputChannelCount: [2]});
    a.node.connect(ctx.destination);
  }).catch(function(e) { console.warn("warning: Audio: the sound worklet did not start (" + e + "); sounds are silent"); });
  // Browsers let a page sound only after a touch or a key.
  const wake = function() { if (ctx.state === "suspended") ctx.resume(); };
  for (const type of ["touchstart", "touchend", "mousedown", "keydown"]) document.addEventListener(type, wake, true);
  wake();
  return ctx.sampleRate;
});
// The frames to post now to keep `ahead` seconds queued; 0 while the output cannot play.
EM_JS(int, scAudioWanted, (float ahead), {
  const a = Module.scAudio;
  if (!a || !a.node || a.ctx.state !== "running") return 0;
  const rate = a.ctx.sampleRate;
  const now = a.ctx.currentTime * rate;
  if (a.written < now) a.written = now;  // it ran dry: the queue starts again from now
  return Math.max(0, Math.round(ahead * rate - (a.written - now)));
});
// The slice copies out of the heap, since posting transfers the chunk's buffer and the caller
// reuses its own. Needs a.node, which a nonzero scAudioWanted guarantees.
EM_JS(void, scAudioPost, (const float* samples, int frames), {
  const a = Module.scAudio;
  const chunk = HEAPF32.slice(samples >> 2, (samples >> 2) + frames * 2);
  a.node.port.postMessage(chunk, [chunk.buffer]);
  a.written += frames;
  a.posted += frames;
});
EM_JS(void, scAudioClose, (), {
  const a = Module.scAudio;
  if (!a) return;
  if (a.node) a.node.disconnect();
  a.ctx.close();
  Module.scAudio = null;
});
// clang-format on

}  // namespace

WebAudioDevice::~WebAudioDevice() { close(); }

bool WebAudioDevice::open() {
  if (open_) return true;
  rate_ = scAudioOpen();
  if (rate_ <= 0) return false;
  // Room for the longest request: at 48000 Hz, 9600 + 128 frames, two floats each.
  samples_.assign(static_cast<size_t>(kMaxAhead * static_cast<float>(rate_) + kQuantum) * kChannels, 0.0f);
  open_ = true;
  engine::setAudioOutput(this);
  engine::Debug::Log("Audio: playing through an AudioWorklet at " + std::to_string(rate_) + " Hz");
  return true;
}

void WebAudioDevice::close() {
  if (!open_) return;
  open_ = false;
  // Another output installed since then stays in place.
  if (&engine::audioOutput() == this) engine::setAudioOutput(nullptr);
  scAudioClose();
}

void WebAudioDevice::pump(float dt) {
  if (!open_) return;
  float ahead = std::clamp(2.0f * dt, kMinAhead, kMaxAhead);
  int frames = std::min(scAudioWanted(ahead), static_cast<int>(samples_.size()) / kChannels);
  // Whole quanta only; the remainder is not counted as written, so the next call asks for it
  // again. At 60 frames a second and 48000 Hz an empty queue wants 0.05 s, 2400 frames, and gets
  // 2304.
  frames -= frames % kQuantum;
  if (frames <= 0) return;
  mixer_.mix(samples_.data(), frames, kChannels, rate_);
  scAudioPost(samples_.data(), frames);
}

void WebAudioDevice::start(uint64_t id, engine::AudioClipPtr clip, float volume, bool loop) {
  mixer_.start(id, std::move(clip), volume, loop);
}
// Acts on the mixer alone: chunks already posted still play out.
void WebAudioDevice::stop(uint64_t id) { mixer_.stop(id); }
void WebAudioDevice::setVolume(uint64_t id, float volume) { mixer_.setVolume(id, volume); }

}  // namespace web
