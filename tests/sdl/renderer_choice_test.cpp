// Which renderer the window picks, decided on the strings SDL and the GL
// driver report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/gl_probe.h"
#include "platform/sdl/renderer_choice.h"

namespace {
using kel::sdl::RendererPreference;

// LLVM turns up in the AMD row as well as in the llvmpipe rows, so a match on that word alone
// would call a real GPU software. The upper-case LLVMPIPE row needs the match to ignore case, and
// an empty string counts as not software.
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
        // A piece of text the logged reason must contain, so that a right decision reached for the
        // wrong cause still fails.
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
        // Rows without acceleration pass an empty renderer name; the others pass "opengl", even
        // where the GL string is empty.
        auto d = kel::sdl::decideRenderer(c.preference, c.accelerated, c.accelerated ? "opengl" : "", c.gl);
        EXPECT_EQ(d.software, c.software) << "GL \"" << c.gl << "\", preference " << static_cast<int>(c.preference);
        EXPECT_NE(d.reason.find(c.reasonNames), std::string::npos) << "the logged reason: " << d.reason;
    }
}

// A machine with none of these device nodes has no GPU a GL driver could
// use: the window then draws in software without asking the GL driver.
TEST(RendererChoice, TellsAMachineWithoutAGpuDeviceByItsDeviceNodes) {
    struct Case {
        const char* what;
        std::vector<std::string> nodes;  // files under the device folder
        bool gpu;
    } cases[] = {
        {"no device nodes", {}, false},
        {"only an empty dri folder", {"dri/"}, false},
        {"a DRM render node", {"dri/renderD128"}, true},
        {"a DRM card node", {"dri/card0"}, true},
        {"something else under dri", {"dri/by-path/"}, false},
        {"NVIDIA's control node", {"nvidiactl"}, true},
        {"WSL's GPU node", {"dxg"}, true},
        {"unrelated nodes", {"null", "tty0", "snd/"}, false},
    };
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "kelmora_dev_nodes";
    for (const Case& c : cases) {
        // The folder is shared by all rows, so it is emptied before each one. Otherwise renderD128
        // from the third row would still be there for the "something else under dri" row and turn
        // its answer to true.
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& node : c.nodes) {
            // A trailing slash in the table means a folder, anything else a file. back() needs a
            // non-empty name.
            if (node.back() == '/') fs::create_directories(root / node);
            else {
                // An ofstream does not create missing folders, so "dri/card0" needs dri first; for
                // "dxg" the parent is the root, which already exists. The nodes are plain empty
                // files, so hasGpuDevice must answer without requiring a real character device.
                fs::create_directories((root / node).parent_path());
                std::ofstream(root / node) << "";
            }
        }
        EXPECT_EQ(kel::sdl::hasGpuDevice(root.string()), c.gpu) << c.what;
    }
    fs::remove_all(root);
}

TEST(RendererChoice, ReadsTheSettingWords) {
    EXPECT_EQ(kel::sdl::parseRendererPreference("auto"), RendererPreference::Automatic);
    EXPECT_EQ(kel::sdl::parseRendererPreference("software"), RendererPreference::Software);
    EXPECT_EQ(kel::sdl::parseRendererPreference("accelerated"), RendererPreference::Accelerated);
    // The setting words are matched with their case, unlike the GL strings above. An unknown or
    // empty word gives a result that tests false, not a fallback to Automatic.
    EXPECT_FALSE(kel::sdl::parseRendererPreference("Software"));
    EXPECT_FALSE(kel::sdl::parseRendererPreference(""));
}

}  // namespace
