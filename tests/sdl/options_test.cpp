// The desktop command line.
#include <gtest/gtest.h>

#include "platform/sdl/desktop_options.h"

namespace {

// Builds an argv as main would get it, with a program name in slot 0. The pointers lead into the
// strings of args, which is taken by value so that they are writable and live until the parser
// returns.
bool parse(std::vector<std::string> args, kel::sdl::DesktopOptions& out, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("kelmora")};
    for (auto& a : args) argv.push_back(a.data());
    // The screens the game would name.
    const std::vector<std::string> screens{"Main_Screen", "Face_SurgeryView"};
    return kel::sdl::parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), screens, out, error);
}

// Covers options with a value and a bare flag in one command line; error is printed if parsing
// stops early.
TEST(DesktopOptions, ReadsEveryOption) {
    kel::sdl::DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--assets", "/tmp/pack", "--scene", "Face_SurgeryView", "--seed", "7", "--quit-after", "2.5", "--renderer",
                       "software", "--gl-renderer"},
                      o, error))
        << error;
    EXPECT_EQ(o.assets, "/tmp/pack");
    EXPECT_EQ(o.scene, "Face_SurgeryView");
    // An assertion rather than an expectation, because the next line dereferences the seed.
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_DOUBLE_EQ(o.quitAfter, 2.5);
    EXPECT_EQ(o.renderer, kel::sdl::RendererPreference::Software);
    EXPECT_TRUE(o.printGlRenderer);
}

// Refusing is not enough: the message must also contain the text at fault. For an option without
// its value that is the option's own name.
TEST(DesktopOptions, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--scene", "NoSuchScreen"}, "NoSuchScreen"}, {{"--seed", "-3"}, "-3"},       {{"--seed", "12abc"}, "12abc"},
        {{"--quit-after", "0"}, "'0'"},                {{"--quit-after", "soon"}, "soon"}, {{"--assets"}, "--assets"},
        {{"--fullscreen"}, "--fullscreen"},            {{"--renderer", "gpu"}, "gpu"},
    };
    for (const Case& c : cases) {
        kel::sdl::DesktopOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.named;
        // The zero case looks for '0' with its quotes, so a 0 elsewhere in the message does not
        // satisfy it.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

}  // namespace
