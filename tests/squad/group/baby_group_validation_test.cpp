// The revive template check.
#include <gtest/gtest.h>

#include "squad/group/baby_group_validation.h"
#include "tests/squad/squad_test_support.h"

namespace squad_test {
namespace {

// Checks how units in the squad template are counted and when the template is accepted. Each row
// supplies the text of the file, the expected count and the expected verdict, where -1 means that
// no template could be read and 0 that it was read but holds no unit.
struct TemplateCase {
  const char* name;
  const char* text;  // nullptr: no file
  int units;
  bool ok;
};

class BabyGroupTemplate : public SquadWorld, public testing::WithParamInterface<TemplateCase> {};

TEST_P(BabyGroupTemplate, NeedsAtLeastOneUnit) {
  // The file has to be there before the content is loaded below; a null text leaves it out.
  if (GetParam().text) Put("BabyGroup.json", GetParam().text);
  engine::Content& c = LoadContent();
  EXPECT_EQ(Tavik::CountBabyGroupUnits(c), GetParam().units);
  engine::ContentStatus status;
  Tavik::ValidateBabyGroupTemplate(c, status);
  EXPECT_EQ(status.ok(), GetParam().ok) << status.Summary();
}

// The nested row counts one unit directly below the root and one two levels down, where it is the
// second component of its object. That makes 2, so the search covers the whole tree and each
// component list.
INSTANTIATE_TEST_SUITE_P(
    Table, BabyGroupTemplate,
    testing::Values(
        TemplateCase{"Missing", nullptr, -1, false},
        TemplateCase{"Broken", "{\"kind\": \"template\", \"root\": ", -1, false},
        TemplateCase{"NoUnit", R"({"kind":"template","root":{"name":"G","children":[{"name":"A"}]}})", 0, false},
        TemplateCase{"NestedUnits",
                     R"({"kind":"template","root":{"name":"G","children":[
                        {"name":"A","components":[{"type":"Baby"}]},
                        {"name":"B","children":[{"name":"C","components":[{"type":"NavAgent"},{"type":"Baby"}]}]}]}})",
                     2, true}),
    [](const testing::TestParamInfo<TemplateCase>& i) { return std::string(i.param.name); });

TEST_F(SquadWorld, ThePackagedSquadTemplateHoldsUnits) {
  // Reads the packaged content instead of the files a test writes, so this guards the real
  // template.
  engine::Content packaged(GAME_CONTENT_DIR, registry());
  EXPECT_GE(Tavik::CountBabyGroupUnits(packaged), 3);
}

}  // namespace
}  // namespace squad_test
