// A recorded round's file and memory: a card moving over the size-5 window
// in 60 frames, written with frame differences (today) and whole (as it
// was, kept here for comparison). Counters: the file's bytes, and what the
// recording holds for its frames until the save (each kept as its
// difference from the frame before).
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <QPainter>

#include "BenchProgram.h"
#include "game/CardFlight.h"
#include "game/GifRecorder.h"
#include "platform/GifWriter.h"

namespace {

int ToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Every frame whole, at the top left, with its own colour table.
QByteArray WholeFrames(const std::vector<GifWriter::Frame>& frames) {
    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, ToBuffer, &code);
    EGifSetGifVersion(gif, true);
    const QSize size = frames.front().Image.size();
    EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, nullptr);
    for (const GifWriter::Frame& f : frames) {
        const GifWriter::IndexedImage img = GifWriter::ReducePalette(f.Image);
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = f.DelayMs / 10;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        const int bits = std::max(1, GifBitSize(int(img.Palette.size())));
        ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
        for (int i = 0; i < map->ColorCount; ++i) {
            const QRgb c = i < img.Palette.size() ? img.Palette[i] : 0;
            map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        }
        EGifPutImageDesc(gif, 0, 0, img.Width, img.Height, false, map);
        GifFreeMapObject(map);
        for (int y = 0; y < img.Height; ++y)
            EGifPutLine(gif, const_cast<GifPixelType*>(img.Indices.data() + size_t(y) * img.Width),
                        img.Width);
    }
    EGifCloseFile(gif, &code);
    return bytes;
}

std::vector<GifWriter::Frame> Round() {
    auto form = Bench::MenuWindow(5);
    QImage table = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    table.setDevicePixelRatio(1);
    const TSprite card = MakeCardSprite("00", 0, 0);
    std::vector<GifWriter::Frame> frames;
    for (int n = 0; n < 60; ++n) {
        QImage f = table.copy();
        QPainter(&f).drawImage(300 + 12 * n, 200 + 5 * n, card.Picture);
        // Every tenth frame a card stays on the table.
        if (n % 10 == 9) QPainter(&table).drawImage(300 + 12 * n, 200 + 5 * n, card.Picture);
        frames.push_back({f, 100});
    }
    return frames;
}

void BM_GifRoundFile(benchmark::State& state) {
    const auto frames = Round();
    const bool differences = state.range(0) != 0;
    QByteArray bytes;
    for (auto _ : state)
        bytes = differences ? GifWriter::Encode(frames) : WholeFrames(frames);
    state.counters["file_bytes"] = double(bytes.size());
    // Held as the recorder holds them: each frame's difference from the one
    // before, reduced and packed; and, for comparison, each frame whole.
    qsizetype held = 0, whole = 0;
    QImage before;
    for (const GifWriter::Frame& f : frames) {
        const QRect part = before.isNull() ? f.Image.rect() : ChangedGifArea(f.Image, before);
        if (!part.isEmpty())
            held += PackGifFrame(GifWriter::ReduceToIndexed8(f.Image.copy(part)), 100).HeldBytes();
        whole += PackGifFrame(GifWriter::ReduceToIndexed8(f.Image), 100).HeldBytes();
        before = f.Image;
    }
    state.counters["held_bytes_per_frame"] = double(held) / double(frames.size());
    state.counters["held_whole_bytes_per_frame"] = double(whole) / double(frames.size());
}
BENCHMARK(BM_GifRoundFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
