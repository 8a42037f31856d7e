#include "tests/engine/present/WindowFixture.h"

#include "engine/present/Gl.h"
#include "engine/present/Pipeline.h"
#include "engine/present/SceneRenderer.h"
#include "engine/present/ShaderProgram.h"

using namespace engine;

namespace {

// What the context says it has, read back from GL.
Pipeline::State InGl() {
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return {.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE,
            .depthWrite = depthWrite == GL_TRUE,
            .blend = glIsEnabled(GL_BLEND) == GL_TRUE,
            .cull = glIsEnabled(GL_CULL_FACE) == GL_TRUE,
            .scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE,
            .program = static_cast<unsigned>(program)};
}

std::string Describe(const Pipeline::State& s) {
    return "depthTest " + std::to_string(s.depthTest) + " depthWrite " + std::to_string(s.depthWrite) +
           " blend " + std::to_string(s.blend) + " cull " + std::to_string(s.cull) + " scissor " +
           std::to_string(s.scissor) + " program " + std::to_string(s.program);
}

class PipelineTest : public engine::test::WindowFixture {};

// Every field reaches GL, and a change costs one call for what changed and none for the rest.
TEST_F(PipelineTest, EachChangeSetsOnlyWhatDiffers) {
    Pipeline pipeline; // of its own: the display's knows a state this one must not trust
    const unsigned lit = display->scene().litProgram().id();
    const Pipeline::State base{.depthTest = true, .cull = true, .program = lit};
    EXPECT_EQ(pipeline.Apply(base), 10) << "a pipeline that knows nothing sets everything";
    EXPECT_EQ(Describe(InGl()), Describe(base));
    GLint func = 0, src = 0, dst = 0, front = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(func, GL_LEQUAL);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(front, GL_CW);
    EXPECT_EQ(pipeline.Apply(base), 0) << "the same again";

    struct Case {
        const char* what;
        bool Pipeline::State::*field;
    };
    for (const Case& c :
         {Case{"depth test", &Pipeline::State::depthTest}, Case{"depth write", &Pipeline::State::depthWrite},
          Case{"blend", &Pipeline::State::blend}, Case{"cull", &Pipeline::State::cull},
          Case{"scissor", &Pipeline::State::scissor}}) {
        SCOPED_TRACE(c.what);
        Pipeline::State next = base;
        next.*c.field = !(base.*c.field);
        EXPECT_EQ(pipeline.Apply(next), 1);
        EXPECT_EQ(Describe(InGl()), Describe(next));
        EXPECT_EQ(pipeline.Apply(base), 1) << "and back";
        EXPECT_EQ(Describe(InGl()), Describe(base));
    }
    Pipeline::State unbound = base;
    unbound.program = 0;
    EXPECT_EQ(pipeline.Apply(unbound), 1);
    EXPECT_EQ(Describe(InGl()), Describe(unbound));
}

// After someone else's drawing the pipeline sets its whole state again, even what it had.
TEST_F(PipelineTest, AfterForgetEverythingIsSetAgain) {
    Pipeline pipeline;
    const Pipeline::State blended{.blend = true, .scissor = true};
    pipeline.Apply(blended);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(pipeline.Apply(blended), 0) << "it cannot see behind its back";
    pipeline.Forget();
    EXPECT_EQ(pipeline.Apply(blended), 10);
    EXPECT_EQ(Describe(InGl()), Describe(blended));
}

// A clear heeds only the scissor and the depth mask; the rest stays for the draw after it.
TEST_F(PipelineTest, AClearChangesOnlyTheScissorAndTheDepthMask) {
    Pipeline pipeline;
    const Pipeline::State seeThrough{.depthTest = true, .depthWrite = false, .blend = true, .scissor = true};
    pipeline.Apply(seeThrough);
    Pipeline::State expected = seeThrough;
    expected.depthWrite = true;
    expected.scissor = false;
    EXPECT_EQ(Describe(pipeline.Clearing(false)), Describe(expected));
}

// Our shaders name their uniforms when they are made; a name the program lacks is a bug said at once.
TEST_F(PipelineTest, AProgramWithoutAUniformItNamesDoesNotLink) {
    const char* vertex =
        "#version 330 core\nuniform vec2 uScale;\nvoid main() { gl_Position = vec4(uScale, 0, 1); }\n";
    const char* fragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n";
    ShaderProgram good(vertex, fragment, "test", {"uScale"});
    EXPECT_GE(good.Uniform(0), 0);
    try {
        ShaderProgram bad(vertex, fragment, "test", {"uScale", "uMissing"});
        ADD_FAILURE() << "made a program without uMissing";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the test shader has no uniform uMissing");
    }
}

} // namespace
