#pragma once
// Compares two draw lists command by command, every field and every float bit for bit: a list kept and
// mended over frames must equal one a fresh list builds from the same scene.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/render/DrawList.h"

namespace draw_list_test {

// Every field of two lists' commands, floats bit for bit.
inline void ExpectSameDrawLists(const platform::DrawList& kept, const platform::DrawList& fresh, const std::string& step) {
  ASSERT_EQ(kept.commands.size(), fresh.commands.size()) << step;
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
  for (std::size_t i = 0; i < kept.commands.size(); ++i) {
    const platform::DrawCommand& a = kept.commands[i];
    const platform::DrawCommand& b = fresh.commands[i];
    SCOPED_TRACE(step + ": command " + std::to_string(i) + " " + b.source);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.source, b.source);
    EXPECT_EQ(a.instanceId, b.instanceId);
    EXPECT_EQ(a.camera, b.camera);
    EXPECT_EQ(a.target, b.target);
    EXPECT_EQ(a.sortingLayer, b.sortingLayer);
    EXPECT_EQ(a.sortingOrder, b.sortingOrder);
    EXPECT_EQ(a.clipped, b.clipped);
    EXPECT_TRUE(same(a.clip, b.clip));
    EXPECT_TRUE(same(a.color, b.color));
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t v = 0; v < a.vertices.size(); ++v) {
      EXPECT_TRUE(same(a.vertices[v].position, b.vertices[v].position)) << "vertex " << v;
      EXPECT_TRUE(same(a.vertices[v].color, b.vertices[v].color)) << "vertex " << v;
      EXPECT_TRUE(same(a.vertices[v].uv, b.vertices[v].uv)) << "vertex " << v;
    }
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_TRUE(same(a.textureRect, b.textureRect));
    EXPECT_TRUE(same(a.uvOffset, b.uvOffset));
    EXPECT_EQ(a.grayscale, b.grayscale);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.text, b.text);
    ASSERT_EQ(a.runs.size(), b.runs.size());
    for (std::size_t r = 0; r < a.runs.size(); ++r) {
      EXPECT_EQ(a.runs[r].text, b.runs[r].text);
      EXPECT_EQ(a.runs[r].pixelSize, b.runs[r].pixelSize);
      EXPECT_EQ(a.runs[r].style, b.runs[r].style);
      EXPECT_TRUE(same(a.runs[r].color, b.runs[r].color));
      EXPECT_TRUE(same(a.runs[r].topLeft, b.runs[r].topLeft));
      EXPECT_TRUE(same(a.runs[r].width, b.runs[r].width));
      EXPECT_TRUE(same(a.runs[r].height, b.runs[r].height));
    }
  }
}

}  // namespace draw_list_test
