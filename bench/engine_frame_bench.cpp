// One headless frame (Director::step, no renderer) of N nodes, each running a sequence of a move, a
// scale, a fade and a call-back that starts the next round, as the board's jewels do. The rounds have
// different lengths, so after the warm-up some sequences finish and restart in every frame.

#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;

void startRound(Node* node, int index) {
    const double unit = 0.05 + 0.01 * (index % 11);
    const float x = static_cast<float>((index * 37) % 640);
    const float y = static_cast<float>((index * 53) % 960);
    node->setOpacity(255);
    node->runAction(Sequence::create({
        MoveTo::create(unit * 3, {x, y}),
        ScaleTo::create(unit * 2, (index % 2) ? 0.8f : 1.2f),
        FadeOut::create(unit),
        CallFuncN::create([index](Node* n) { startRound(n, index + 1); }),
    }));
}

void frameOfAnimatedNodes(benchmark::State& state) {
    Director& director = Director::shared();
    director.reset();
    director.setFrameSize({640, 960});
    director.setDesignResolutionFixedWidth({640, 960});
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    director.runWithScene(scene);
    director.step(kFrame);
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setContentSize({72, 72});
        node->setAnchorPoint({0.5f, 0.5f});
        layer->addChild(node, i % 3);
        startRound(node, i);
    }
    for (int i = 0; i < 120; ++i) director.step(kFrame);
    for (auto _ : state) director.step(kFrame);
    state.counters["nodes"] = static_cast<double>(count);
    director.reset();
}

}  // namespace

BENCHMARK(frameOfAnimatedNodes)->Arg(500)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
