/*
 * Checks the page by searching the finished HTML for exact pieces of markup. The tests fill a
 * small catalogue, adjust the page settings from allPage and let pageFor select the sources and
 * write into a string. They cover escaping, the frame and cell of an entry, the layouts, list file
 * headings and frames that cannot be shown. Since the style and script are part of the searched
 * text, a pattern must not also occur in them by accident.
 */
#include "scene/catalogue_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The scope decides what is selected; the list file test needs AllGroups in place of the default.
std::string pageFor(const TIncludesListList& catalogue, const CataloguePage& page,
                    SelectionScope scope = SelectionScope::AllSources) {
  std::ostringstream out;
  writeCataloguePage(out, page, selectSources(catalogue, scope, 0));
  return out.str();
}

// Moves on by one character after a hit, so overlapping matches count too.
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The other fields keep their defaults: a 4 x 3 grid, 12 samples per image and frames of 320 x
// 240.
CataloguePage allPage() {
  CataloguePage page;
  page.sceneBase = "all";
  page.settingsFile = "all.ini";
  page.naming.base = "all";
  return page;
}

}  // namespace

TEST(CataloguePage, HostileNamesAndPathsStayText) {
  TIncludesListList catalogue(false);
  catalogue.addName("", "/lib/<script>alert(1)</script>&\"'.inc", "A<b>&\"x'");
  const std::string html = pageFor(catalogue, allPage());
  EXPECT_EQ(countOf(html, "<script"), 1u);  // the page's own script only
  EXPECT_EQ(countOf(html, "</script"), 1u);
  EXPECT_EQ(countOf(html, "<b>"), 0u);
  EXPECT_NE(html.find(">A&lt;b&gt;&amp;&quot;x&#39;</code>"), std::string::npos);
  // The path has a slash inside its closing tag, so this text is expected in the heading, which
  // holds the full path.
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;&#39;.inc"),
            std::string::npos);
  // A newline is replaced like the other control character. The expected text is split before the
  // b because b is a hex digit and would otherwise join the escape \xBD.
  EXPECT_EQ(htmlEscape(std::string("a\x01\n") + "b"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
}

TEST(CataloguePage, EntriesPointAtTheirFrameAndCellInSceneOrder) {
  // 14 names on a 4 x 3 grid: two frames, the 13th name opens frame 2.
  TIncludesListList catalogue(false);
  for (int k = 1; k <= 10; ++k) catalogue.addName("", "/lib/a.inc", "A" + std::to_string(k));
  for (int k = 11; k <= 14; ++k) catalogue.addName("", "/lib/b.inc", "B" + std::to_string(k));
  const std::string html = pageFor(catalogue, allPage());
  // The first name has counter 0, which gives frame 1, column 0 and row 0.
  EXPECT_NE(html.find("src=\"all1.png\" alt=\"\" loading=lazy style=\"--c:0;--r:0\">"
                      "</span><code class=n tabindex=0>"
                      "A1</code><span class=f>a.inc</span>"),
            std::string::npos);
  // The sixth name has counter 5: 5 % 4 is column 1 and 5 / 4 is row 1.
  EXPECT_NE(html.find("src=\"all1.png\" alt=\"\" loading=lazy style=\"--c:1;--r:1\">"
                      "</span><code class=n tabindex=0>"
                      "A6</code>"),
            std::string::npos);
  // Counter 13 is cell 1 of frame 2. The count runs on from a.inc into b.inc instead of starting
  // again.
  EXPECT_NE(html.find("src=\"all2.png\" alt=\"\" loading=lazy style=\"--c:1;--r:0\">"
                      "</span><code class=n tabindex=0>"
                      "B14</code><span class=f>b.inc</span>"),
            std::string::npos);
  EXPECT_LT(html.find(">a.inc<small>/lib/a.inc</small></h2>"), html.find(">b.inc<small>"));
  EXPECT_NE(html.find("14 of 14 shown"), std::string::npos);
  EXPECT_NE(html.find("<code>povray all.ini</code>"), std::string::npos);
  // The crop: one cell fills the box, the image moves a box per column.
  EXPECT_NE(html.find(".t img{width:395.0617%;height:296.2963%;left:calc(2.4691% - "
                      "var(--c)*100%);top:calc(1.8519% - var(--r)*100%)}"),
            std::string::npos);
}

TEST(CataloguePage, WholeFramesForTheSingleLayoutAndTemplates) {
  TIncludesListList catalogue(false);
  for (int k = 1; k <= 5; ++k) catalogue.addName("", "/lib/a.inc", "T" + std::to_string(k));
  CataloguePage single = allPage();
  single.layout = LayoutMode::Single;
  single.samplesPerImage = 1;
  std::string html = pageFor(catalogue, single);
  EXPECT_NE(html.find(".t img{width:100%;height:100%;left:0;top:0}"), std::string::npos);
  // At one sample per image the fifth name is on frame 5. The tag closes without a style
  // attribute, as a single cell has no column or row.
  EXPECT_NE(html.find("src=\"all5.png\" alt=\"\" loading=lazy></span>"), std::string::npos);

  CataloguePage tpl = allPage();
  tpl.layout = LayoutMode::Template;
  tpl.samplesPerImage = 2;
  html = pageFor(catalogue, tpl);
  // Five names at two per frame need three frames, the last one half full.
  EXPECT_EQ(countOf(html, "<figure>"), 3u);
  EXPECT_EQ(countOf(html, "<span class=t>"), 3u);  // no thumbnails per name
  const std::size_t frame3 = html.find(
      "<h2>Frame 3</h2><figure><span class=t><img "
      "src=\"all3.png\"");
  ASSERT_NE(frame3, std::string::npos);
  EXPECT_NE(html.find(">T5</code>", frame3), std::string::npos);
  // T4 belongs to frame 2, so it must not turn up after the heading of frame 3.
  EXPECT_EQ(html.find(">T4</code>", frame3), std::string::npos);
}

// Both lists name the same source, which must appear under each of them.
TEST(CataloguePage, ListFilesHeadTheirSourcesAndFramePathsAreUrls) {
  TIncludesListList catalogue(false);
  catalogue.addName("/lists/one.lst", "/lib/a.inc", "A1");
  catalogue.addName("/lists/two.lst", "/lib/a.inc", "A2");
  CataloguePage page = allPage();
  page.listGroups = true;
  page.naming.directory = "frames dir/";
  page.naming.base = "q#x";
  const std::string html = pageFor(catalogue, page, SelectionScope::AllGroups);
  EXPECT_LT(html.find("<h2>one.lst<small>/lists/one.lst</small></h2>"),
            html.find("<h3>a.inc<small>/lib/a.inc</small></h3>"));
  // The script contains the bare group tag as well; including the h2 in the pattern counts the
  // real headings alone.
  EXPECT_EQ(countOf(html, "<div class=\"group\"><h2>"), 2u);
  // Two names fit on one frame, so the file name has no number. The space and # are encoded, while
  // the slash stays a separator.
  EXPECT_NE(html.find("src=\"frames%20dir/q%23x.png\""), std::string::npos);
  EXPECT_EQ(urlForPath("C:\\out\\a b.png"), "file:///C:/out/a%20b.png");
}

TEST(CataloguePage, FramesBrowsersCannotShowLeavePlaceholders) {
  TIncludesListList catalogue(false);
  catalogue.addName("", "/lib/a.inc", "A1");
  CataloguePage page = allPage();
  page.naming.extension = ".tga";
  std::string html = pageFor(catalogue, page);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_NE(html.find("Output_File_Type=N"), std::string::npos);
  page.naming.extension = ".png";
  // The extension is back to .png, so the missing images can be due to the switched-off output
  // alone.
  page.naming.written = false;
  html = pageFor(catalogue, page);
  EXPECT_EQ(html.find("<img"), std::string::npos);
}
