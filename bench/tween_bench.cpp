#include <benchmark/benchmark.h>

#include "engine/tween/tweens.h"

namespace {

// One frame of 10,000 running tweens, as a busy lane with every pickup spinning.
void BM_FrameOf10000Tweens(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) {
        engine::Transform& transform = world.CreateObject("Piece").GetTransform();
        engine::Tweens::LocalMoveZ(transform, 1.0f, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000Tweens)->Unit(benchmark::kMicrosecond);

// Making and finishing short tweens: the churn of hit shakes and pulses.
void BM_MakeAndFinish1000Tweens(benchmark::State& state) {
    engine::World world;
    engine::Transform& transform = world.CreateObject("Piece").GetTransform();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            engine::Tweens::Scale(transform, 1.1f, 0.01f).SetLoops(2, engine::LoopType::Yoyo);
        }
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MakeAndFinish1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
