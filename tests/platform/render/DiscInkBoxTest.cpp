// A ball's highlight is drawn as a quad over only the texels it inks: the box must hold every
// inked texel with a clear one to spare on each side (filtering at the quad's edge then reads
// only clear texels, so the cut-off part of the cell would have drawn nothing), and it must
// actually be smaller than the cell, or nothing is saved.
#include <gtest/gtest.h>

#include "platform/render/DiscAtlas.hpp"

using namespace engine;

TEST(DiscInkBox, HoldsEveryInkedTexelWithAClearOneToSpare) {
    const DiscAtlas::Part parts[] = {DiscAtlas::kBody, DiscAtlas::kHighlight, DiscAtlas::kGlow,
                                     DiscAtlas::kFlat};
    for (int size : DiscAtlas::kLevels)
        for (DiscAtlas::Part part : parts) {
            SCOPED_TRACE(testing::Message() << "part " << part << ", cell " << size);
            const DiscAtlas::Box box = DiscAtlas::InkBox(part, size);
            ASSERT_LT(box.x0, box.x1);
            ASSERT_LT(box.y0, box.y1);
            // Within the cell and the one clear texel of its border.
            EXPECT_GE(box.x0, -1);
            EXPECT_GE(box.y0, -1);
            EXPECT_LE(box.x1, size + 1);
            EXPECT_LE(box.y1, size + 1);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    if (DiscAtlas::Texel(part, x + 0.5f, y + 0.5f, size).a == 0) continue;
                    EXPECT_TRUE(x > box.x0 && x < box.x1 - 1 && y > box.y0 && y < box.y1 - 1)
                        << "inked texel (" << x << ", " << y << ") at the box's edge or outside";
                }
        }
}

TEST(DiscInkBox, HighlightCoversLittleOfItsCell) {
    for (int size : DiscAtlas::kLevels) {
        const DiscAtlas::Box box = DiscAtlas::InkBox(DiscAtlas::kHighlight, size);
        EXPECT_LT((box.x1 - box.x0) * (box.y1 - box.y0), size * size / 3) << "cell " << size;
    }
}
