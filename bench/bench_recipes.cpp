// A recipe on one large GBK document in the edit area against its tools
// run one by one, timed in one run:
//
//   bench_recipes RECIPE [MEGABYTES]     (default 100)
//
// (a) reference: each step as the editor runs a tool: GetText, the tool,
//     SetText; the sum over the steps;
// (b) ours: GetText, all steps, one SetText;
// (c) the steps alone over the text, without the edit area, for scale.
// Each is the best of two; the document is loaded afresh before each run
// (not timed). The bytes of (a) and (b) are compared.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_text.h"
#include "core/code_page.h"
#include "platform/edit_area.h"
#include "tools/recipe.h"

using namespace scribbet;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_recipes RECIPE [MEGABYTES]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string recipeText(std::istreambuf_iterator<char>(in), {});
    const ParsedRecipe parsed = ParseRecipe(recipeText, EncodeAnsi);
    if (!parsed.recipe) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const Recipe& recipe = *parsed.recipe;
    const std::size_t megabytes = argc > 2 ? std::stoul(argv[2]) : 100;
    // Doubled commas, digits, spaces at line starts and runs of line breaks
    // for every step to find work.
    const std::string lines = bench::MakeGbkText(megabytes << 20);
    std::string text;
    text.reserve(lines.size() + lines.size() / 16);
    std::size_t from = 0, n = 0;
    for (std::size_t at; (at = lines.find("\r\n", from)) != std::string::npos; from = at + 2, ++n) {
        text.append(lines, from, at + 2 - from);
        if (n % 7 == 0) text += "\r\n  \xA3\xAC\xA3\xAC";
    }
    text.append(lines, from, std::string::npos);

    EditArea edit;
    edit.resize(800, 600);
    edit.show();
    QApplication::processEvents();

    std::string byHand, byRecipe;
    // Only the steps are timed, not the loading before each run.
    double sumBest = 1e300;
    for (int run = 0; run < 2; ++run) {
        edit.ResetText(text);
        QApplication::processEvents();
        double took = 0;
        for (const RecipeStep& step : recipe.steps) {
            took += bench::BestSeconds(
                [&] {
                    ToolResult result = RunToolCall(step.call, edit.GetText());
                    edit.SetText(*result.text);
                    QApplication::processEvents();
                },
                1);
        }
        sumBest = std::min(sumBest, took);
        byHand = edit.GetText();
    }
    double recipeBest = 1e300;
    for (int run = 0; run < 2; ++run) {
        edit.ResetText(text);
        QApplication::processEvents();
        recipeBest = std::min(recipeBest, bench::BestSeconds(
                                              [&] {
                                                  RecipeRun result = RunRecipe(recipe, edit.GetText());
                                                  edit.SetText(*result.text);
                                                  QApplication::processEvents();
                                              },
                                              1));
    }
    byRecipe = edit.GetText();
    const double pure = bench::BestSeconds([&] { (void)RunRecipe(recipe, text); }, 2);

    std::printf("%zu MB document in the edit area, %zu steps\n", megabytes, recipe.steps.size());
    std::printf("  (a) the tools one by one (GetText, tool, SetText) %8.3f s\n", sumBest);
    std::printf("  (b) the recipe (GetText, steps, one SetText)      %8.3f s   ratio %.3f   bytes %s\n",
                recipeBest, recipeBest / sumBest, byHand == byRecipe ? "same" : "DIFFERENT");
    std::printf("  (c) the steps alone, no edit area                 %8.3f s\n", pure);
    return byHand == byRecipe ? 0 : 1;
}
