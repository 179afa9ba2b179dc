// Tests of the gazetteer: name folding, search by name whatever the accents and case, and the file.
#include "engine/geography/gazetteer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/text/errors.h"
#include "test_support.h"

namespace {

const engine::gazetteer& shipped()
{
    // A function-local static reads the shipped file once, on first use, and every later test
    // shares it.
    static const engine::gazetteer seats =
        engine::read_gazetteer(std::filesystem::path(SHIPPED_DATA_DIR) / engine::gazetteer_file_name);
    return seats;
}

// "Name UF" of each seat found.
std::vector<std::string> found(std::string_view query, std::size_t max = 0)
{
    std::vector<std::string> names;
    // find returns indices into places(); each is turned back into "Name UF" so that expectations
    // read as text.
    for (const std::size_t i : shipped().find(query, max))
        names.push_back(shipped().places()[i].name + " " + shipped().places()[i].uf);
    return names;
}

struct fold_case
{
    const char* name;
    const char* text;
    const char* folded;
};

// The apostrophe is dropped with no space, so "d'Água" joins to "dagua"; hyphens, dashes and runs
// of spaces become one space and are trimmed at the ends.
const fold_case fold_cases[] = {
    {"AccentsAndCedilla", "São Gonçalo do Amarante", "sao goncalo do amarante"},
    {"Capitals", "JOÃO PESSOA", "joao pessoa"},
    {"ApostropheAndHyphen", "Olho-d'Água das Flores", "olho dagua das flores"},
    {"TypographicApostrophe", "Olho d’Água", "olho dagua"},
    {"SpacesAndDashes", "  Natal  –  RN ", "natal rn"},
    {"EveryPortugueseAccent", "àáâãçéêíóôõúüÀÁÂÃÇÉÊÍÓÔÕÚÜ", "aaaaceeiooouuaaaaceeiooouu"},
    {"Latin1Bytes", "S\xe3o Jos\xe9", "sao jose"},
    {"Digits", "Km 40", "km 40"},
    {"NothingToKeep", " -–'", ""},
};

class FoldName : public testing::TestWithParam<fold_case>
{
};

TEST_P(FoldName, DropsCaseAccentsAndPunctuation)
{
    EXPECT_EQ(engine::fold_name(GetParam().text), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(Texts, FoldName, testing::ValuesIn(fold_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GazetteerSearch, FindsAccentedNamesTypedWithoutAccentsInEveryState)
{
    const auto names = found("sao goncalo");
    EXPECT_NE(std::find(names.begin(), names.end(), "São Gonçalo do Amarante CE"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "São Gonçalo do Amarante RN"), names.end());
    // The full name in capitals and with a cedilla finds exactly the two seats, CE before RN.
    EXPECT_EQ(found("SAO GONÇALO DO AMARANTE"),
              (std::vector<std::string>{"São Gonçalo do Amarante CE", "São Gonçalo do Amarante RN"}));
}

TEST(GazetteerSearch, RanksExactNamesFirstThenBeginningsThenLaterWords)
{
    // The exact name comes first, then names that start with the word, and then names where it is
    // a later word.
    EXPECT_EQ(found("amarante"),
              (std::vector<std::string>{"Amarante PI", "Amarante do Maranhão MA", "São Gonçalo do Amarante CE",
                                        "São Gonçalo do Amarante RN"}));
    // "marante" sits inside "Amarante" but starts no word, so it matches nothing.
    EXPECT_TRUE(found("marante").empty()) << "only at the start of a word";
}

TEST(GazetteerSearch, AStateAbbreviationAtTheEndNarrowsTheSearch)
{
    EXPECT_EQ(found("sao goncalo do amarante rn"), (std::vector<std::string>{"São Gonçalo do Amarante RN"}));
    // The en dash and the slash fold away, so "rn" ends up as the last word and is taken as the
    // state.
    EXPECT_EQ(found("Natal – RN"), (std::vector<std::string>{"Natal RN"}));
    EXPECT_EQ(found("natal/rn"), (std::vector<std::string>{"Natal RN"}));
}

TEST(GazetteerSearch, EmptyOrUnknownQueriesFindNothingAndTheLimitHolds)
{
    EXPECT_TRUE(found("").empty());
    // A query that folds to nothing finds nothing rather than every seat.
    EXPECT_TRUE(found(" – ").empty());
    EXPECT_TRUE(found("xyzzy").empty());
    // "sao" begins many seats, so this checks that the limit cuts the list to exactly 5.
    EXPECT_EQ(found("sao", 5).size(), 5u);
}

TEST(GazetteerFile, HoldsTheSeatsOfTheNineStates)
{
    const auto& places = shipped().places();
    EXPECT_EQ(places.size(), 1794u);
    const auto noronha =
        std::find_if(places.begin(), places.end(), [](const auto& m) { return m.ibge_code == 2605459; });
    ASSERT_NE(noronha, places.end());
    EXPECT_EQ(noronha->name, "Fernando de Noronha");
    // alt is optional and stays empty for this seat; the campina check below dereferences it
    // because that seat has one.
    EXPECT_FALSE(noronha->alt) << "its altitude is unknown";
    // front() assumes at least one match; "campina grande" must rank Campina Grande PB first.
    const auto campina = shipped().find("campina grande").front();
    EXPECT_EQ(places[campina].uf, "PB");
    EXPECT_NEAR(places[campina].seat.lon, -35.88, 0.01);
    EXPECT_NEAR(places[campina].seat.lat, -7.23, 0.01);
    EXPECT_NEAR(*places[campina].alt, 540, 1);
}

using GazetteerErrors = test_support::temp_dir_test;

TEST_F(GazetteerErrors, MalformedFilesFailNamingTheLine)
{
    const std::pair<const char*, const char*> bad[] = {
        {"2\r\n2504009 PB -35.88 -7.23 540 Campina Grande\r\n", "linha 3"}, // fewer seats than counted
        {"1\r\n2504009 PB -35.88 x 540 Campina Grande\r\n", "linha 2"},     // latitude not a number
        {"1\r\n2504009 PB -35.88 -7.23 540\r\n", "linha 2"},                // no name
        {"1\r\n2504009 PB -35.88 -7.23\r\n", "linha 2"},                    // no altitude either
        {"many\r\n", "linha 1"},
    };
    for (const auto& [text, where] : bad) {
        test_support::write_file(dir / "g.txt", text);
        try {
            engine::read_gazetteer(dir / "g.txt");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const engine::data_error& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
    // A missing file is reported as data_error as well, not as a filesystem exception.
    EXPECT_THROW(engine::read_gazetteer(dir / "missing.txt"), engine::data_error);
}

} // namespace
