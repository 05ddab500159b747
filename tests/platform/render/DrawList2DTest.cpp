#include "platform/render/Font.h"
#include "platform/render/RenderFrame.h"

#include <gtest/gtest.h>

namespace tethrix::testing {
namespace {

using namespace platform;

/// Bounds of the 2-D vertices the items produced.
Rect2D Bounds(const RenderFrame& f) {
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vertex2D& v : f.vertices2D) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

struct FillCase {
    FillMethod fill;
    float amount;
    int origin;
    Rect2D expected;  ///< of a 100x100 quad at (0, 0), y down
};

class QuadFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(QuadFill, ShowsThePartOfTheQuadItsFillAmountSays) {
    const FillCase c = GetParam();
    RenderFrame frame;
    FrameBuilder builder(frame);
    DrawList2D list;
    Quad2D q;
    q.rect = {0, 0, 100, 100};
    q.fill = c.fill;
    q.fillAmount = c.amount;
    q.fillOrigin = c.origin;
    list.AddQuad(q);
    builder.Add2D(list);
    const Rect2D b = Bounds(frame);
    EXPECT_NEAR(b.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(b.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(b.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(b.height, c.expected.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Fills, QuadFill,
                         ::testing::Values(FillCase{FillMethod::None, 0.3f, 0, {0, 0, 100, 100}},
                                           FillCase{FillMethod::Horizontal, 0.3f, 0, {0, 0, 30, 100}},
                                           FillCase{FillMethod::Horizontal, 0.3f, 1, {70, 0, 30, 100}},
                                           FillCase{FillMethod::Vertical, 0.25f, 0, {0, 75, 100, 25}},  // from the bottom
                                           FillCase{FillMethod::Vertical, 0.25f, 1, {0, 0, 100, 25}},
                                           // A quarter pie from the bottom, clockwise on screen: the bottom-left quarter.
                                           FillCase{FillMethod::Radial360, 0.25f, 0, {0, 50, 50, 50}},
                                           FillCase{FillMethod::Radial360, 0.5f, 2, {50, 0, 50, 100}}));

TEST(DrawList2D, TextAndSolidQuadsShareOneDrawAndClipsSplitIt) {
    RenderFrame frame;
    FrameBuilder builder(frame);
    DrawList2D list;
    for (int i = 0; i < 10; ++i) {
        list.AddRect({0, 20.0f * i, 100, 20}, {0, 0, 0, 0.5f});
        Text2D t;
        t.text = "Score";
        t.rect = {0, 20.0f * i, 100, 20};
        list.AddText(t);
    }
    Quad2D clipped;
    clipped.rect = {0, 0, 10, 10};
    clipped.clipped = true;
    clipped.clip = {0, 0, 5, 5};
    list.AddQuad(clipped);
    builder.Add2D(list);
    ASSERT_EQ(frame.batches2D.size(), 2u);
    EXPECT_EQ(frame.batches2D[0].font, Font::Default());
    EXPECT_TRUE(frame.batches2D[1].clipped);
}

}  // namespace
}  // namespace tethrix::testing
