// A change of spacing on the ruler as the user makes it: the handler lays the ruler out,
// then the window follows once (mask and widgets) and repaints. Offscreen Qt, at full HD
// and 4K.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/form1.h"
#include "app/program.h"
#include "qt/form_window.h"
#include "qt/qt_platform.h"

namespace {

class SizedScreen : public zumetra::qt::QtPlatform {
  public:
    explicit SizedScreen(zumetra::tk::PixelSize size) : size_(size) {}
    zumetra::model::Monitors Monitors() override {
        zumetra::model::Monitors monitors = QtPlatform::Monitors();
        monitors.front().width = size_.width;
        monitors.front().height = size_.height;
        return monitors;
    }

  private:
    zumetra::tk::PixelSize size_;
};

struct Ruler {
    explicit Ruler(benchmark::State& state)
        : platform({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))}),
          program(platform) {
        program.Start();
        QCoreApplication::processEvents();
        window = platform.WindowOf(program.form1());
    }
    // Alternates between two spacings so that every step really moves the ticks.
    void ChangeSpacing() {
        auto& bar = program.form1().HScroll1;
        bar.Value = static_cast<std::int16_t>(bar.Value == 75 ? 76 : 75);
    }
    SizedScreen platform;
    zumetra::Program program;
    zumetra::qt::FormWindow* window;
};

void Relayout(benchmark::State& state) {
    Ruler ruler(state);
    for (auto _ : state) {
        ruler.ChangeSpacing();
        ruler.window->SyncNow();
        QCoreApplication::processEvents();
    }
}

void HandlerOnly(benchmark::State& state) {
    Ruler ruler(state);
    for (auto _ : state) {
        ruler.ChangeSpacing();
    }
    QCoreApplication::processEvents();
}

void MaskOnly(benchmark::State& state) {
    Ruler ruler(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ruler.window->Paintable().Opaque(zumetra::KeyColor));
    }
}

void RepaintOnly(benchmark::State& state) {
    Ruler ruler(state);
    for (auto _ : state) {
        ruler.window->repaint();
    }
}

#define SCREENS Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)
BENCHMARK(Relayout)->SCREENS;
BENCHMARK(HandlerOnly)->SCREENS;
BENCHMARK(MaskOnly)->SCREENS;
BENCHMARK(RepaintOnly)->SCREENS;

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
