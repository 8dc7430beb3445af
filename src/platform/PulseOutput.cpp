/*
 * Plays one sound at a time over an asynchronous PulseAudio connection. Ready makes or renews the
 * context, and Play needs it ready before it can open a stream. From then on the loop's thread
 * pulls the samples through Write, asks for a drain after the last one, and Drained closes the
 * stream. The public methods and the callbacks share Impl, guarded by the loop's lock. If the loop
 * could not be started it stays null and every call returns at once.
 */
#include "platform/PulseOutput.h"

#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <pulse/pulseaudio.h>
#include <thread>

Q_LOGGING_CATEGORY(lcPulse, "zorvak.platform.pulse")

namespace {

// The output's buffer on the server: the sound's delay, and its cover for a
// late thread.
constexpr pa_usec_t BufferUs = 200000;

// The states from which a connection may still become ready; Ready goes on polling only in these.
bool Pending(pa_context_state_t s) {
    return s == PA_CONTEXT_UNCONNECTED || s == PA_CONTEXT_CONNECTING ||
           s == PA_CONTEXT_AUTHORIZING || s == PA_CONTEXT_SETTING_NAME;
}

} // namespace

struct PulseOutput::Impl {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // The sound's stream and what it still has to hand over; reached under
    // the loop's lock, here and in the callbacks.
    pa_stream* stream = nullptr;
    // Null when nothing is left to hand over, which makes a late Write return at once.
    const char* data = nullptr;
    size_t size = 0, pos = 0;

    struct Lock {
        explicit Lock(pa_threaded_mainloop* l) : loop(l) { pa_threaded_mainloop_lock(loop); }
        ~Lock() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop* loop;
    };

    // Call with the lock held. Clearing the pointer is what makes the next Ready connect afresh.
    void DropContext() {
        if (!context) return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    // Call with the lock held; does no harm when nothing plays. Once it returns, the caller's
    // samples are no longer read, because the pointer to them and the write callback are both
    // gone.
    void StopStream() {
        data = nullptr;
        size = pos = 0;
        if (!stream) return;
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        const pa_stream_state_t s = pa_stream_get_state(stream);
        if (s == PA_STREAM_CREATING) {
            // Not on the server yet, so it cannot be closed there yet: it
            // closes itself once it is, and lets itself go.
            pa_stream_set_state_callback(stream, Orphan, nullptr);
        } else {
            if (s == PA_STREAM_READY) pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        stream = nullptr;
    }

    // Sees an abandoned stream to its end: on READY it disconnects, which leads to TERMINATED,
    // where the last reference is dropped. It gets no Impl, so a newer sound may already be
    // playing.
    static void Orphan(pa_stream* s, void*) {
        switch (pa_stream_get_state(s)) {
        case PA_STREAM_READY:
            pa_stream_disconnect(s);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            pa_stream_set_state_callback(s, nullptr, nullptr);
            pa_stream_unref(s);
            break;
        default:
            break;
        }
    }

    // On the loop's thread, with its lock held.
    static void Write(pa_stream* s, size_t n, void* self) {
        auto* d = static_cast<Impl*>(self);
        // A callback from a stream that has been replaced must not consume the new sound's
        // samples.
        if (s != d->stream || !d->data) return;
        const size_t left = d->size - d->pos;
        // The server may ask for more than is left: with 10000 bytes in all, 8000 sent and 4096
        // asked, 2000 go out.
        const size_t count = std::min(n, left);
        // Copied by the library: nothing reads the caller's bytes later.
        if (count > 0 &&
            pa_stream_write(s, d->data + d->pos, count, nullptr, 0, PA_SEEK_RELATIVE) == 0)
            d->pos += count;
        if (d->pos < d->size) return;
        // All handed over: once played out, the stream closes.
        d->data = nullptr;
        // No more data will come, so further requests are switched off before the drain.
        pa_stream_set_write_callback(s, nullptr, nullptr);
        // Only our reference to the operation is released; the drain itself carries on.
        if (pa_operation* o = pa_stream_drain(s, Drained, self)) pa_operation_unref(o);
    }
    static void Drained(pa_stream* s, int, void* self) {
        auto* d = static_cast<Impl*>(self);
        if (s != d->stream) return;
        // The reference stays with Impl until the next StopStream; meanwhile StreamOpen sees the
        // ended state and returns false.
        if (pa_stream_get_state(s) == PA_STREAM_READY) pa_stream_disconnect(s);
    }
};

PulseOutput::PulseOutput() : d_(std::make_unique<Impl>()) {
    d_->loop = pa_threaded_mainloop_new();
    if (d_->loop && pa_threaded_mainloop_start(d_->loop) != 0) {
        pa_threaded_mainloop_free(d_->loop);
        d_->loop = nullptr;
    }
}

PulseOutput::~PulseOutput() {
    if (!d_->loop) return;
    {
        // The inner scope releases the lock before the loop is stopped: stopping waits for the
        // loop's thread, which needs that lock to finish.
        Impl::Lock lock(d_->loop);
        d_->StopStream();
        d_->DropContext();
    }
    pa_threaded_mainloop_stop(d_->loop);
    pa_threaded_mainloop_free(d_->loop);
}

bool PulseOutput::Ready(int boundMs) {
    if (!d_->loop) return false;
    Impl::Lock lock(d_->loop);
    if (d_->context) {
        const pa_context_state_t s = pa_context_get_state(d_->context);
        if (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) {
            qCInfo(lcPulse) << "the sound server connection failed:"
                            << pa_strerror(pa_context_errno(d_->context));
            // The stream belongs to the failed context, so it goes first.
            d_->StopStream();
            d_->DropContext();
        }
    }
    if (!d_->context) {
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Zorvak");
        d_->context =
            pa_context_new_with_proplist(pa_threaded_mainloop_get_api(d_->loop), "Zorvak", props);
        pa_proplist_free(props);
        if (!d_->context) return false;
        // Never starts a sound server of its own.
        if (pa_context_connect(d_->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            d_->DropContext();
            return false;
        }
    }
    // Polled, not waited for: the lock is let go between looks, and the
    // wait has its bound whatever the server does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // The loop's thread needs the lock to advance the connection, so holding it through the sleep
    // would stall the very change awaited. The lock is held again at each test and on leaving, as
    // the Lock object expects. With a bound of 0 the state is looked at without sleeping.
    while (Pending(pa_context_get_state(d_->context)) && std::chrono::steady_clock::now() < until) {
        pa_threaded_mainloop_unlock(d_->loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pa_threaded_mainloop_lock(d_->loop);
    }
    return pa_context_get_state(d_->context) == PA_CONTEXT_READY;
}

bool PulseOutput::Play(const char* data, size_t size, int rate, int channels, int bits) {
    if (!d_->loop) return false;
    Impl::Lock lock(d_->loop);
    // Comes before the checks, so the old sound ends even when the new one cannot start.
    d_->StopStream();
    if (!d_->context || pa_context_get_state(d_->context) != PA_CONTEXT_READY || size == 0)
        return false;
    pa_sample_spec sample;
    sample.format = bits == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    sample.rate = uint32_t(rate);
    sample.channels = uint8_t(channels);
    // Turns away values the library cannot play, such as a rate or channel count of 0.
    if (!pa_sample_spec_valid(&sample)) return false;
    d_->stream = pa_stream_new(d_->context, "sound", &sample, nullptr);
    if (!d_->stream) return false;
    // Only the pointer is kept; Write reads from it later on the loop's thread.
    d_->data = data;
    d_->size = size;
    d_->pos = 0;
    pa_stream_set_write_callback(d_->stream, Impl::Write, d_.get());
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    // The target fill in bytes: 200 ms of 16-bit stereo at 44100 Hz is 8820 frames of 4 bytes, or
    // 35280. The fields set to -1 are left to the server.
    attr.tlength = uint32_t(pa_usec_to_bytes(BufferUs, &sample));
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(d_->stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) < 0) {
        qCInfo(lcPulse) << "no stream:" << pa_strerror(pa_context_errno(d_->context));
        d_->StopStream();
        return false;
    }
    // The stream has only been requested: it may still fail later, which StreamOpen then shows.
    return true;
}

void PulseOutput::Stop() {
    if (!d_->loop) return;
    Impl::Lock lock(d_->loop);
    d_->StopStream();
}

bool PulseOutput::StreamOpen() const {
    if (!d_->loop) return false;
    Impl::Lock lock(d_->loop);
    if (!d_->stream) return false;
    const pa_stream_state_t s = pa_stream_get_state(d_->stream);
    // A stream still being created counts as open, so the answer is true right after a successful
    // Play.
    return s == PA_STREAM_CREATING || s == PA_STREAM_READY;
}
