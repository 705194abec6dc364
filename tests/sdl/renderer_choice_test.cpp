// Which renderer the window picks, decided on the strings SDL and the GL
// driver report.
#include <gtest/gtest.h>

#include "platform/sdl/renderer_choice.h"

namespace {
using kel::sdl::RendererPreference;

TEST(RendererChoice, KnowsTheCpuRasterisersByTheirGlRendererString) {
    struct Case {
        const char* gl;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"LLVMPIPE (LLVM 11)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kel::sdl::isSoftwareRasteriser(c.gl), c.software) << "GL_RENDERER \"" << c.gl << "\"";
}

TEST(RendererChoice, PicksSoftwareOnlyWithoutARealGpuUnlessTold) {
    struct Case {
        RendererPreference preference;
        bool accelerated;
        const char* gl;
        bool software;
        const char* reasonNames;
    } cases[] = {
        {RendererPreference::Automatic, true, "llvmpipe (LLVM 15.0.6, 256 bits)", true, "llvmpipe"},
        {RendererPreference::Automatic, true, "Mesa Intel(R) UHD Graphics 620", false, "Intel"},
        {RendererPreference::Automatic, false, "", true, "no accelerated renderer"},
        // A renderer that is not GL has no string to read: SDL's word stands.
        {RendererPreference::Automatic, true, "", false, "accelerated"},
        {RendererPreference::Software, true, "NVIDIA GeForce RTX 3060", true, "asked for"},
        {RendererPreference::Accelerated, true, "llvmpipe (LLVM 15.0.6, 256 bits)", false, "asked for"},
        // Told to accelerate where nothing can: drawing at all comes first.
        {RendererPreference::Accelerated, false, "", true, "no accelerated renderer"},
    };
    for (const Case& c : cases) {
        auto d = kel::sdl::decideRenderer(c.preference, c.accelerated, c.accelerated ? "opengl" : "", c.gl);
        EXPECT_EQ(d.software, c.software) << "GL \"" << c.gl << "\", preference " << static_cast<int>(c.preference);
        EXPECT_NE(d.reason.find(c.reasonNames), std::string::npos) << "the logged reason: " << d.reason;
    }
}

TEST(RendererChoice, ReadsTheSettingWords) {
    EXPECT_EQ(kel::sdl::parseRendererPreference("auto"), RendererPreference::Automatic);
    EXPECT_EQ(kel::sdl::parseRendererPreference("software"), RendererPreference::Software);
    EXPECT_EQ(kel::sdl::parseRendererPreference("accelerated"), RendererPreference::Accelerated);
    EXPECT_FALSE(kel::sdl::parseRendererPreference("Software"));
    EXPECT_FALSE(kel::sdl::parseRendererPreference(""));
}

}  // namespace
