/*
 * Draws a small lit scene into a window and judges the renderer by the pixels of the resulting
 * Screenshot and by its draw statistics. The fixture writes the two materials, loads the scene
 * into the test world, and offers helpers that tell the objects apart by colour. Tests then change
 * transforms, active flags or the camera's rect and call Frame() again, since a change shows in
 * the picture and the statistics only once a new frame is drawn.
 */
#include "tests/engine/present/WindowFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/present/SceneRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

using namespace engine;
using engine::test::PixelAt;
using engine::test::Rgb;

namespace {

// A red cube turned 45 degrees left of centre, a blue sphere right, a sun shining along +x (so the
// cube's left face is lit and its right face is not), a camera 5 back with a green background.
constexpr const char* kScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -5]},
     "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": "#33cc33"}}]},
    {"name": "Sun", "transform": {"rotation": [0, 90, 0]},
     "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.7}}]},
    {"name": "Cube", "transform": {"position": [-1.2, 0, 0], "rotation": [0, 45, 0]},
     "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}}, {"type": "MeshRenderer",
       "fields": {"materials": [{"asset": "Red"}]}}]},
    {"name": "Ball", "transform": {"position": [1.2, 0, 0]},
     "components": [{"type": "MeshFilter", "fields": {"primitive": "Sphere"}}, {"type": "MeshRenderer",
       "fields": {"materials": [{"asset": "Blue"}]}}]}
]})";

class SceneRendererTest : public engine::test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        // The materials are written before the scene is loaded, because the scene names them as
        // Red and Blue.
        tw.WriteContent("Assets/Red.json", R"({"type": "Material", "fields": {"color": "#ff0000"}})");
        tw.WriteContent("Assets/Blue.json", R"({"type": "Material", "fields": {"color": "#0000ff"}})");
        ASSERT_TRUE(tw.LoadJson(kScene)) << tw.log().Text();
    }
    // Projects through the scene's own camera, so the sample points follow its position and field
    // of view. The depth is dropped.
    Vector2 ScreenOf(Vector3 world) {
        Vector3 p = tw.Find("Cam")->GetComponent<Camera>()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The limit of 40 is low enough to count a face in ambient light only. The background #33cc33
    // fails on its green of 204.
    static bool Reddish(Rgb c) { return c.r > 40 && c.g < 20 && c.b < 20; }
    static bool Bluish(Rgb c) { return c.b > 40 && c.r < 20 && c.g < 20; }
    // The mean x of the red pixels, or -1 when there are none.
    static double RedCentre(const Screenshot& s) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (Reddish(PixelAt(s, x, y))) {
                    sum += x;
                    ++n;
                }
        // No real mean can be negative, so -1 is a clear sign that no red was seen.
        return n ? sum / n : -1;
    }
};

TEST_F(SceneRendererTest, AFrameShowsTheSceneWhereItsTransformsSay) {
    const Screenshot& s = Frame();
    ASSERT_EQ(s.width, kWidth);
    ASSERT_EQ(s.height, kHeight);
    // Counts each colour by half of the window. At 45 degrees a cube of side 1 reaches 0.71 from
    // its axis, so it ends at x = -0.49 and must leave the right half free of red.
    int red[2] = {0, 0}, blue[2] = {0, 0};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            Rgb c = PixelAt(s, x, y);
            int half = x < s.width / 2 ? 0 : 1;
            red[half] += Reddish(c);
            blue[half] += Bluish(c);
        }
    EXPECT_GT(red[0], 500);
    EXPECT_EQ(red[1], 0);
    EXPECT_GT(blue[1], 500);
    EXPECT_EQ(blue[0], 0);
    // Neither object reaches the corners, so these show the background colour, unchanged by the
    // light.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
        Rgb c = PixelAt(s, x, y);
        EXPECT_NEAR(c.r, 0x33, 2);
        EXPECT_NEAR(c.g, 0xcc, 2);
        EXPECT_NEAR(c.b, 0x33, 2);
    }
    // The middle of each visible face of the cube (it stands turned, a corner towards the camera).
    Vector2 lit = ScreenOf({-1.2f - 0.35f, 0, -0.35f}), unlit = ScreenOf({-1.2f + 0.35f, 0, -0.35f});
    Rgb a = PixelAt(s, static_cast<int>(lit.x), static_cast<int>(lit.y));
    Rgb b = PixelAt(s, static_cast<int>(unlit.x), static_cast<int>(unlit.y));
    EXPECT_TRUE(Reddish(a) && Reddish(b)) << a.r << " " << b.r;
    EXPECT_GT(a.r, b.r + 60) << "the face the sun shines on is brighter";
    EXPECT_NEAR(b.r, 255 * SceneRenderer::kAmbient, 3) << "the other has the ambient light only";
}

TEST_F(SceneRendererTest, MovingTheCameraMovesThePictureTheOtherWay) {
    double before = RedCentre(Frame());
    ASSERT_GT(before, 0);
    // Every step sets the whole position, and all are compared with the first picture. From z = -5
    // the cube's offset to distance is 1.2 / 5 = 0.24, from z = -8 only 0.15, hence nearer the
    // middle.
    tw.Find("Cam")->transform().SetPosition({0.5f, 0, -5});
    double right = RedCentre(Frame());
    EXPECT_LT(right, before - 10) << "the camera moved right, so the cube moves left";
    tw.Find("Cam")->transform().SetPosition({0, 0, -8});
    double back = RedCentre(Frame());
    EXPECT_GT(back, before + 5) << "further back, the cube comes closer to the middle";
    // Back to the first position, so that only the turn differs. The cube stood about 13.5 degrees
    // to the left, and a turn of 15 degrees puts it just right of the middle.
    tw.Find("Cam")->transform().SetPosition({0, 0, -5});
    tw.Find("Cam")->transform().SetEulerAngles({0, -15, 0});
    EXPECT_GT(RedCentre(Frame()), before + 10) << "turned left, the cube moves right";
}

TEST_F(SceneRendererTest, HiddenRenderersAndCulledOnesAreNotDrawn) {
    tw.Find("Cube")->SetActive(false);
    EXPECT_LT(RedCentre(Frame()), 0);
    // Only the ball is left. The inactive cube is not drawn, and the count of 1 below shows that
    // it is not taken for a culled one either.
    EXPECT_EQ(display->scene().stats().renderers, 1);
    tw.Find("Ball")->transform().SetPosition({0, 0, -20});
    Frame();
    EXPECT_EQ(display->scene().stats().renderers, 0);
    EXPECT_EQ(display->scene().stats().culled, 1) << "behind the camera";
}

TEST_F(SceneRendererTest, TheCameraRectIsThePartOfTheWindowItDrawsInto) {
    // The rect is x, y, width and height as fractions of the window, here its right half.
    tw.Find("Cam")->GetComponent<Camera>()->rect = {0.5f, 0, 0.5f, 1};
    const Screenshot& s = Frame();
    Rgb left = PixelAt(s, 10, 10), right = PixelAt(s, kWidth - 10, 10);
    EXPECT_EQ(left.r + left.g + left.b, 0) << "outside the rect stays black";
    EXPECT_NEAR(right.g, 0xcc, 2);
}

} // namespace
