#pragma once
// A fresh engine for each test: no scenes, input on, the fixture folder as
// asset root, log lines captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
        kel::ImageCache::instance().clear();
        kel::forgetReportedAssetProblems();
        kel::setAssetRoot(KELMORA_TEST_FIXTURES);
        kel::seedAllRandom(1);
        kel::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        kel::Director::instance().reset();
        kel::EventDispatcher::instance().reset();
        kel::setLogSink(nullptr);
    }
    // Runs a scene holding one plain layer and returns the layer.
    kel::Layer* runLayer() {
        auto scene = kel::Scene::create();
        auto* layer = scene->addChild(std::make_unique<kel::Layer>());
        layer->setName("TestLayer");
        kel::Director::instance().runWithScene(std::move(scene));
        return layer;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) kel::Director::instance().tick(1.0f / 60.0f);
    }
    std::vector<std::string> logs;
};
