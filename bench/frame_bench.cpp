#include <benchmark/benchmark.h>

#include "engine/scene/world.h"

namespace {

// A component that does a little per-frame work, as game behaviours do.
class Spinner : public engine::Component {
protected:
    void Update() override {
        engine::Transform& transform = GetTransform();
        transform.SetLocalPosition(transform.LocalPosition() + glm::vec3(0.0f, 0.0f, 0.01f));
    }
};

void BM_FrameOf2000Objects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 2000; ++i) {
        world.CreateObject("Object").AddComponent<Spinner>();
    }
    world.Step(1.0f / 60.0f);  // first frame runs Start
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
