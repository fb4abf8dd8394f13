/*
 * Checks the projected cells and the frame names. The geometry is tested twice: selected cells
 * against worked-out numbers, then the cells of each grid against its first cell, which catches
 * errors in order or spacing. Of the naming tests, one varies only the frame counts, while the
 * other sends settings lines through frameNamingFor and frameFileName together.
 */
#include "scene/frame_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CellRect, FirstAndLastCellOfEachLayout) {
  // Worked out by hand from the scene's tile size, gaps and cameras; the
  // render test checks the same cells in real frames.
  struct Row {
    LayoutMode layout;
    std::uint32_t cell;
    double left, top, width, height;
  };
  // For cell 0 of the 7 x 5 grid the pitch is 7.2 by 7.5 and the scale 1.35 / 51, so the width is
  // 7.2 * 0.0264706 / 1.3333 = 0.142941 and the height 7.5 * 0.0264706 = 0.198529.
  const Row rows[] = {
      {LayoutMode::Grid4x3, 0, -0.00625, -0.00625, 0.253125, 0.3375},
      {LayoutMode::Grid4x3, 11, 0.753125, 0.66875, 0.253125, 0.3375},
      {LayoutMode::Grid7x5, 0, -0.000294, 0.003676, 0.142941, 0.198529},
      {LayoutMode::Grid7x5, 34, 0.857353, 0.797794, 0.142941, 0.198529},
      {LayoutMode::Grid12x9, 0, 0.006853, 0.006853, 0.082191, 0.109588},
      {LayoutMode::Grid12x9, 107, 0.910956, 0.883559, 0.082191, 0.109588},
      {LayoutMode::Single, 0, 0, 0, 1, 1},
      {LayoutMode::Template, 3, 0, 0, 1, 1},
      {LayoutMode::Grid4x3, 12, 0, 0, 1, 1},  // beyond the grid
  };
  for (const Row& row : rows) {
    FrameRect r = cellRect(row.layout, row.cell);
    SCOPED_TRACE("layout " + std::to_string(static_cast<int>(row.layout)) + " cell " +
                 std::to_string(row.cell));
    // The table has six decimals, so its rounding alone accounts for up to 5e-7.
    EXPECT_NEAR(r.left, row.left, 1e-6);
    EXPECT_NEAR(r.top, row.top, 1e-6);
    EXPECT_NEAR(r.width, row.width, 1e-6);
    EXPECT_NEAR(r.height, row.height, 1e-6);
  }
}

TEST(CellRect, CellsGoRowByRowAndTileTheGrid) {
  for (LayoutMode layout : {LayoutMode::Grid4x3, LayoutMode::Grid7x5, LayoutMode::Grid12x9}) {
    const FrameGrid grid = frameGridFor(layout);
    const FrameRect first = cellRect(layout, 0);
    for (std::uint32_t cell = 0; cell < grid.columns * grid.rows; ++cell) {
      const FrameRect r = cellRect(layout, cell);
      SCOPED_TRACE("layout " + std::to_string(static_cast<int>(layout)) + " cell " +
                   std::to_string(cell));
      // Both sides come from cellRect, so they should differ only by floating-point rounding, and
      // the tolerance can be tighter than for the table.
      EXPECT_NEAR(r.left, first.left + (cell % grid.columns) * first.width, 1e-9);
      EXPECT_NEAR(r.top, first.top + (cell / grid.columns) * first.height, 1e-9);
    }
    // The grid stands in the middle of the frame.
    const FrameRect last = cellRect(layout, grid.columns * grid.rows - 1);
    // Equal margins on both sides make this sum 1; for 4 x 3 it is -0.00625 + 0.753125 + 0.253125.
    EXPECT_NEAR(first.left + last.left + last.width, 1, 1e-9);
    EXPECT_NEAR(first.top + last.top + last.height, 1, 1e-9);
  }
}

TEST(FrameFileName, NumbersAsPovRayDoesForCyclicAnimations) {
  // Checked against POV-Ray 3.7: a cyclic animation counts one frame more,
  // so 9 frames get two digits and 99 frames three.
  struct Row {
    std::uint32_t frame, finalFrame;
    const char* expected;
  };
  const Row rows[] = {
      {1, 1, "all.png"},     {1, 2, "all1.png"},       {8, 8, "all8.png"},
      {1, 9, "all01.png"},   {9, 9, "all09.png"},      {7, 35, "all07.png"},
      {5, 99, "all005.png"}, {100, 100, "all100.png"}, {3, 999, "all0003.png"},
  };
  // Directory and extension keep their defaults, empty and .png.
  FrameNaming naming;
  naming.base = "all";
  for (const Row& row : rows)
    EXPECT_EQ(frameFileName(naming, row.frame, row.finalFrame), row.expected)
        << row.frame << " of " << row.finalFrame;
}

TEST(FrameNaming, FollowsTheOutputLinesOfTheConfiguration) {
  // Each row as POV-Ray 3.7 names frame 1 of 2 of scene "all".
  struct Row {
    std::vector<std::string> lines;
    const char* firstFrame;
    bool written;
  };
  // With type J the .png of foo.png is not the type's own ending and stays in the base; foo.PNG
  // stays whole because the comparison minds case. A later name replaces the earlier one together
  // with its directory, so sub/ is gone for bar.
  const Row rows[] = {
      {{}, "all1.png", true},
      {{"Width=640", "Output_File_Type=N8             ;; (+/-Ftype)"}, "all1.png", true},
      {{"Output_File_Type=J"}, "all1.jpg", true},
      {{"output_file_type = c"}, "all1.tga", true},
      {{"Output_File_Name=foo.png"}, "foo1.png", true},
      {{"Output_File_Type=J", "Output_File_Name=foo.png"}, "foo.png1.jpg", true},
      {{"Output_File_Name=foo.PNG"}, "foo.PNG1.png", true},
      {{"Output_File_Name=\"q x\""}, "q x1.png", true},
      {{"Output_File_Name=out/"}, "out/all1.png", true},
      {{"Output_File_Name=sub/foo", "Output_File_Name=bar"}, "bar1.png", true},
      {{"+FJ +Obar"}, "bar1.jpg", true},
      {{"Output_To_File=off"}, "all1.png", false},
      {{"-F"}, "all1.png", false},
      {{"; Output_File_Type=J"}, "all1.png", true},
  };
  for (const Row& row : rows) {
    FrameNaming naming = frameNamingFor("all", row.lines);
    // Calling back() on an empty vector is undefined, so the row without lines gets a label of its
    // own.
    std::string context = row.lines.empty() ? "(none)" : row.lines.back();
    EXPECT_EQ(frameFileName(naming, 1, 2), row.firstFrame) << context;
    EXPECT_EQ(naming.written, row.written) << context;
  }
}
