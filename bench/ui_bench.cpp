/*
 * Times two queries on one synthetic widget screen: collecting the draw list and raycasting a
 * single point. Each benchmark builds its own world before its timed loop and never steps it, so
 * the iterations repeat the query on the same scene and the set-up cost stays out.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_draw_list.h"

namespace {

using namespace engine;

// A game screen's worth of widgets: 40 panels of 5 children, one in four a label.
void BuildScreen(World& world) {
    GameObject& canvas = world.CreateObject("Screen");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>().uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    canvas.AddComponent<GraphicRaycaster>();
    for (int p = 0; p < 40; ++p) {
        GameObject& panel = world.CreateObject("Panel" + std::to_string(p), &canvas.GetTransform());
        RectTransform& rect = panel.AddComponent<RectTransform>();
        rect.sizeDelta = {300, 200};
        // Four columns 250 apart and ten rows 180 apart, centred on zero: panel 0 lands at (-375,
        // -810) and panel 39 at (375, 810). The row relies on integer division. At 300 by 200,
        // neighbouring panels overlap.
        rect.SetAnchoredPosition({(p % 4) * 250.0f - 375.0f, (p / 4) * 180.0f - 810.0f});
        panel.AddComponent<Image>();
        for (int c = 0; c < 5; ++c) {
            GameObject& child = world.CreateObject("Child", &panel.GetTransform());
            child.AddComponent<RectTransform>().sizeDelta = {60, 60};
            // The first of the five children is the text, which makes 40 texts and 200 images with
            // the panels.
            if (c == 0) {
                child.AddComponent<Text>().text = "123";
            } else {
                child.AddComponent<Image>();
            }
        }
    }
}

void BM_UiDrawListOf240Widgets(benchmark::State& state) {
    World world;
    BuildScreen(world);
    for (auto _ : state) benchmark::DoNotOptimize(CollectUiDrawList(world));
}
BENCHMARK(BM_UiDrawListOf240Widgets)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastOf240Widgets(benchmark::State& state) {
    World world;
    BuildScreen(world);
    EventSystem& events = world.System<EventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events.RaycastAll({540, 960}));
}
BENCHMARK(BM_UiRaycastOf240Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
