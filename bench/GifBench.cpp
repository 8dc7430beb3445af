// A recorded round's file and memory, written with frame differences (what
// the recorder writes) and with every frame whole (as it was, kept here for
// comparison). Two rounds: one played against the computer on the size-5
// window and recorded by the program's own recorder, a frame offered after
// every step as TimerGIF's tick would; and a card moving over that dealt
// table in 60 frames with the rest still. Counters: the file's bytes, and
// what the recording holds for its frames until the save.
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "BenchProgram.h"
#include "core/CoreState.h"
#include "engine/Cards.h"
#include "engine/GameState.h"
#include "engine/RoundRules.h"
#include "game/CardFlight.h"
#include "game/GifRecorder.h"
#include "game/RoundWindow.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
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

struct Recording {
    std::vector<GifWriter::Frame> Whole; // each kept frame's whole picture
    std::vector<TKeptGifFrame> Kept;     // as the recorder keeps them
    qint64 FileBytes = 0;                // the file the round's end wrote
};

// One round against the computer at size 5, the player's cards chosen by a
// fixed rule, without flights and sounds (a flight blocks the window, so no
// tick falls inside one). After every step the posted paints run and a
// TimerGIF tick is made; the timers themselves never fire.
const Recording& PlayedRound() {
    static const Recording round = [] {
        Recording r;
        auto form = Bench::MenuWindow(5);
        Core.SaveGamesAsGif = true;
        Core.FlyCardsOn = false;
        Core.SoundOn = false;
        Core.MusicOn = false;
        Rng::Seed(20240611);
        StartNewPlayerGame(*form, "Bench", "");
        for (QTimer* t : {form->Timer1, form->TimerGIF})
            t->setInterval(24 * 3600 * 1000); // running, but never due here
        // The dealt table is the first frame, taken as the deal ends.
        int kept = 0;
        auto keep = [&] {
            if (GifRec.RecordedFrameCount <= kept) return;
            kept = GifRec.RecordedFrameCount;
            r.Whole.push_back({GifRec.LastRecordedFrame, Core.GifFrameDelay});
            r.Kept.push_back(GifRec.Frames.back());
        };
        keep();
        auto tick = [&] {
            QCoreApplication::sendPostedEvents();
            if (!form->TimerGIF->isActive()) return; // the round's end saved it
            CaptureGifFrameOnTick(*form);
            keep();
        };
        tick();
        for (int step = 0; step < 500 && Game.TableActive && Game.Phase < Phases::RoundScored;
             ++step) {
            if (form->Button7->isEnabled()) {
                form->Button7->click();
            } else if (Game.RoundState == 2 && Game.Phase == Phases::Player2ToPlay) {
                for (int s = 1; s <= 6; ++s)
                    if (Cards::IsCard(Game.Hands[2][s]) &&
                        !(Game.Leader == Leaders::Player1 && MustFollowSuit(s))) {
                        form->ImageCards2->OnMouseUp(
                            Qt::LeftButton, QPoint(Game.HandSlotX[2][s] + 4, Core.CardHeight / 2),
                            {});
                        break;
                    }
            } else if (ComputerToMove()) {
                QMetaObject::invokeMethod(form->Timer1, "timeout");
            } else {
                break;
            }
            tick();
        }
        const QFileInfoList files =
            QDir(Folders::ProgramFolder() + QStringLiteral("GIFGame")).entryInfoList(QDir::Files);
        for (const QFileInfo& f : files)
            r.FileBytes = std::max(r.FileBytes, f.size());
        form->hide();
        return r;
    }();
    return round;
}

// The recorder's frames written as the round's end writes them.
QByteArray KeptFrames(const std::vector<TKeptGifFrame>& kept) {
    QSize screen;
    for (const TKeptGifFrame& k : kept)
        screen = screen.expandedTo(k.Size);
    GifWriter::Encoder encoder(screen);
    for (const TKeptGifFrame& k : kept)
        encoder.Add(UnpackGifFrame(k));
    return encoder.Finish();
}

// The frames as the recorder keeps them.
std::vector<TKeptGifFrame> Kept(const std::vector<GifWriter::Frame>& frames) {
    std::vector<TKeptGifFrame> kept;
    QImage before;
    for (const GifWriter::Frame& f : frames) {
        if (auto k = KeepGifFrame(f.Image, before, f.DelayMs)) kept.push_back(std::move(*k));
        before = f.Image;
    }
    return kept;
}

// A card moving over the dealt table, every tenth frame one left lying.
std::vector<GifWriter::Frame> MovingCard() {
    QImage table = PlayedRound().Whole.front().Image.copy();
    const TSprite card = MakeCardSprite("00", 0, 0);
    std::vector<GifWriter::Frame> frames;
    for (int n = 0; n < 60; ++n) {
        QImage f = table.copy();
        QPainter(&f).drawImage(300 + 12 * n, 200 + 5 * n, card.Picture);
        if (n % 10 == 9) QPainter(&table).drawImage(300 + 12 * n, 200 + 5 * n, card.Picture);
        frames.push_back({f, 100});
    }
    return frames;
}

// Arguments: the round (0 played, 1 a moving card); how it is written (0
// every frame whole, 1 the recorder's differences, 2 whole pictures given
// to the writer, which writes their differences).
void BM_GifRoundFile(benchmark::State& state) {
    const bool played = state.range(0) == 0;
    const std::vector<GifWriter::Frame> frames = played ? PlayedRound().Whole : MovingCard();
    const std::vector<TKeptGifFrame> kept = played ? PlayedRound().Kept : Kept(frames);
    const int64_t how = state.range(1);
    QByteArray bytes;
    for (auto _ : state)
        bytes = how == 0   ? WholeFrames(frames)
                : how == 1 ? KeptFrames(kept)
                           : GifWriter::Encode(frames);
    state.counters["frames"] = double(frames.size());
    state.counters["file_bytes"] = double(bytes.size());
    if (played && how == 1) state.counters["program_file_bytes"] = double(PlayedRound().FileBytes);
    qsizetype held = 0;
    for (const TKeptGifFrame& k : kept)
        held += k.HeldBytes();
    state.counters["held_bytes_per_frame"] = double(held) / double(kept.size());
}
BENCHMARK(BM_GifRoundFile)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
