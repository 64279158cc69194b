/*
 * Turns the display's frame into window pixels in two stages: changed source pixels become colours
 * in rgb_, then Scale blends rgb_ into window_. Update drives both, and calls Resize first when
 * the window size differs, because Scale relies on the sample tables and picture rectangle that
 * Resize leaves behind. Text and graphics frames find their changes differently but share rgb_.
 * What one Update stores is the baseline the next one compares with.
 */
#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace kz {

namespace {

constexpr int kPixels = kScreenWidth * kScreenHeight;

// a + (b - a) * weight / 256 on the three 8-bit channels at once.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t inverse = 256 - weight;
  // Red and blue share one multiply because the weights add up to 256: blue peaks at 255 * 256 =
  // 0xFF00, which stays below red's bits, and red still fits in 32 bits. Blue 0 and 200 at weight
  // 64 give 200 * 64 >> 8 = 50.
  const uint32_t red_blue = ((a & 0xFF00FF) * inverse + (b & 0xFF00FF) * weight) >> 8;
  const uint32_t green = ((a & 0x00FF00) * inverse + (b & 0x00FF00) * weight) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

}  // namespace

PixelRect FourByThreeIn(int w, int h) {
  PixelRect r;
  // A window wider than 4:3 is limited by its height: 800 x 480 gives a 640 x 480 picture at x =
  // 80.
  if (w * 3 >= h * 4) {
    r.h = h;
    r.w = h * 4 / 3;
  } else {
    r.w = w;
    r.h = w * 3 / 4;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

void FrameScaler::Resize(int w, int h) {
  window_w_ = std::max(w, 0);
  window_h_ = std::max(h, 0);
  picture_ = FourByThreeIn(window_w_, window_h_);
  window_.assign(static_cast<size_t>(window_w_) * window_h_, 0);
  // Each window pixel samples the source at its centre.
  auto taps = [](int out_size, int in_size) {
    std::vector<Tap> taps(static_cast<size_t>(std::max(out_size, 0)));
    for (int i = 0; i < out_size; ++i) {
      // The position is in 1/256 source pixels; the 128 taken off is half a pixel, as source
      // pixels are sampled at their centres too. For 2 pixels spread over 4, i = 1 gives 192 - 128
      // = 64: pixel 0 with a quarter of pixel 1. i = 0 gives -64, which the clamp moves to 0.
      const int64_t at = (int64_t{2} * i + 1) * in_size * 256 / (int64_t{2} * out_size) - 128;
      const int64_t clamped = std::clamp<int64_t>(at, 0, int64_t{in_size - 1} * 256);
      Tap tap;
      tap.first = static_cast<int>(clamped >> 8);
      tap.second = std::min(tap.first + 1, in_size - 1);
      tap.weight = static_cast<uint32_t>(clamped & 255);
      taps[static_cast<size_t>(i)] = tap;
    }
    return taps;
  };
  columns_ = taps(picture_.w, kScreenWidth);
  rows_ = taps(picture_.h, kScreenHeight);
}

PixelRect FrameScaler::Scale(int x0, int y0, int x1, int y1) {
  // The window columns and rows whose samples touch the source rectangle.
  auto span = [](const std::vector<Tap>& taps, int first, int last, int& from, int& to) {
    from = -1;
    to = -2;
    for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
      const Tap& tap = taps[static_cast<size_t>(i)];
      // Both neighbours count, so a changed pixel also refreshes the window pixels that blend it
      // in.
      if (tap.second < first || tap.first > last) continue;
      if (from < 0) from = i;
      to = i;
    }
  };
  int cx0, cx1, ry0, ry1;
  span(columns_, x0, x1, cx0, cx1);
  span(rows_, y0, y1, ry0, ry1);
  PixelRect out;
  // When shrinking, a source pixel can fall between samples: with 8 columns shown in 2, only
  // columns 1, 2, 5 and 6 are read, so a change in column 3 alters nothing.
  if (cx0 < 0 || ry0 < 0) return out;
  for (int r = ry0; r <= ry1; ++r) {
    const Tap& row = rows_[static_cast<size_t>(r)];
    const uint32_t* top = rgb_.data() + static_cast<size_t>(row.first) * kScreenWidth;
    const uint32_t* bottom = rgb_.data() + static_cast<size_t>(row.second) * kScreenWidth;
    uint32_t* dst = window_.data() + static_cast<size_t>(picture_.y + r) * window_w_ + picture_.x;
    for (int c = cx0; c <= cx1; ++c) {
      const Tap& column = columns_[static_cast<size_t>(c)];
      const uint32_t upper = Blend(top[column.first], top[column.second], column.weight);
      const uint32_t lower = Blend(bottom[column.first], bottom[column.second], column.weight);
      dst[c] = Blend(upper, lower, row.weight);
    }
  }
  out.x = picture_.x + cx0;
  out.y = picture_.y + ry0;
  out.w = cx1 - cx0 + 1;
  out.h = ry1 - ry0 + 1;
  return out;
}

PixelRect FrameScaler::Update(const Display& display, bool blink_phase, int window_w, int window_h,
                              bool everything) {
  if (window_w != window_w_ || window_h != window_h_) {
    Resize(window_w, window_h);
    everything = true;
  }
  // shown_ is not kept up in text mode, so a mode change cannot rely on it.
  if (display.text_mode() != text_mode_) everything = true;
  text_mode_ = display.text_mode();
  if (!valid_) everything = true;

  // The changed source rectangle, inclusive.
  int x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
  auto mark = [&](int y, int from, int to) {
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
    x0 = std::min(x0, from);
    x1 = std::max(x1, to);
  };
  if (text_mode_) {
    // The text screen (only around outside commands): compared as colours.
    display.RenderRgb(next_rgb_, blink_phase);
    rgb_.resize(kPixels);
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint32_t* now = next_rgb_.data() + y * kScreenWidth;
      uint32_t* before = rgb_.data() + y * kScreenWidth;
      if (!everything && std::memcmp(now, before, kScreenWidth * sizeof(uint32_t)) == 0) continue;
      int from = 0, to = kScreenWidth - 1;
      while (!everything && now[from] == before[from]) ++from;
      while (!everything && now[to] == before[to]) --to;
      std::memcpy(before, now, kScreenWidth * sizeof(uint32_t));
      mark(y, from, to);
    }
  } else {
    std::array<uint32_t, 16> palette;
    for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = display.AttributeRgb(i);
    // A new palette recolours pixels whose attributes stayed the same, which the row comparison
    // would miss.
    if (palette != palette_) everything = true;
    palette_ = palette;
    shown_.resize(kPixels);
    rgb_.resize(kPixels);
    const int page = display.shown_page();
    // Only rows written since the last look can differ from what is shown,
    // unless the display, its page or its count is not the one compared.
    const bool every_row = everything || &display != compared_display_ || page != compared_page_ ||
                           display.page_handed_out(page) ||
                           display.pixel_version() < compared_version_;
    for (int y = 0; y < kScreenHeight; ++y) {
      // A row whose version equals the remembered one is still compared.
      if (!every_row && display.row_version(page, y) < compared_version_) continue;
      const uint8_t* now = display.RowPixels(page, y);
      uint8_t* before = shown_.data() + y * kScreenWidth;
      if (!everything && std::memcmp(now, before, kScreenWidth) == 0) continue;
      // The scans from both ends need no bounds check, since memcmp has already found a difference
      // in this row.
      int from = 0, to = kScreenWidth - 1;
      while (!everything && now[from] == before[from]) ++from;
      while (!everything && now[to] == before[to]) --to;
      std::memcpy(before + from, now + from, static_cast<size_t>(to - from + 1));
      uint32_t* colours = rgb_.data() + y * kScreenWidth;
      for (int x = from; x <= to; ++x) colours[x] = palette_[now[x] & 15];
      mark(y, from, to);
    }
    compared_display_ = &display;
    compared_page_ = page;
    compared_version_ = display.pixel_version();
  }
  valid_ = true;
  if (everything) {
    // Scale writes only inside the picture, so the border is blackened here and the whole window
    // is reported.
    std::fill(window_.begin(), window_.end(), 0);
    Scale(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    return PixelRect{0, 0, window_w_, window_h_};
  }
  if (x1 < 0) return {};
  // All changes share one bounding rectangle, so two distant ones also rescale what lies between.
  return Scale(x0, y0, x1, y1);
}

}  // namespace kz
