/*
 * Runs ContentValidator over the good folder, which must produce no problems, and over the
 * "errors" folder, whose broken files must each show up by path. Run returns the list of errors,
 * while RunAndReport returns a status number.
 */
#include "ContentTestTypes.h"

#include "platform/content/ContentValidator.h"

#include <gmock/gmock.h>

using namespace tethrix::platform;
using tethrix::testing::ContentTest;

namespace {

class ContentValidatorTest : public ContentTest {};

TEST_F(ContentValidatorTest, AGoodFolderPasses) {
    ContentValidator validator(DataDir() / "good");
    EXPECT_EQ(validator.RunAndReport(), 0) << ::testing::PrintToString(log.Problems());
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(ContentValidatorTest, EveryFileIsCheckedAndEachProblemReportedOnce) {
    ContentValidator validator(DataDir() / "errors");
    const auto errors = validator.Run();
    std::vector<std::string> lines;
    for (const auto& e : errors) lines.push_back(e.ToString());
    // Reached from build.json, and files no scene of the list names.
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("scenes/unknown_type.json: /objects/0/components/0/type")));
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("scenes/bad_json.json: bad JSON")));
    EXPECT_THAT(lines, ::testing::Contains(::testing::HasSubstr("config/other.json: /type: unknown asset type \"Other\"")));
    // Counted because a Contains matcher would also accept duplicates. The prefix pins both the
    // file and the position inside it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("templates/broken.json: /components/0/speed"); }),
              1);
    // The result is a status and not a count: the folder has several errors, yet 1 is expected.
    EXPECT_EQ(validator.RunAndReport(), 1);
}

}  // namespace
