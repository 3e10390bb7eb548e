#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontAtlas.h"
#include "engine/render/FontImpl.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Longest text laid out; the rest is dropped (a runaway string must not stall the frame).
constexpr size_t MaxCodepoints = 20000;

struct Span {
    size_t begin, end;  // into the code points; end exclusive, trailing spaces of a wrapped line excluded
};

// Widths of any run of code points in O(1): prefix sums of advances and of the kerning before each one.
class Widths {
  public:
    Widths(Font::Impl& f, const std::u32string& cps, float px)
        : adv_(cps.size() + 1, 0), kern_(cps.size() + 1, 0) {
        for (size_t i = 0; i < cps.size(); ++i) {
            adv_[i + 1] = adv_[i] + f.Advance(cps[i], px);
            kern_[i + 1] = kern_[i] + (i > 0 ? f.Kern(cps[i - 1], cps[i], px) : 0.0f);
        }
    }
    /// Width of [begin, end): the advances, plus the kerning between neighbours inside the run.
    float operator()(size_t begin, size_t end) const {
        if (end <= begin) return 0;
        return static_cast<float>(adv_[end] - adv_[begin] + kern_[end] - kern_[begin + 1]);
    }

  private:
    std::vector<double> adv_, kern_;
};

// Breaks one paragraph (no '\n') into lines no wider than `maxWidth`.
void WrapParagraph(const Widths& width, const std::u32string& cps, size_t begin, size_t end, float maxWidth,
                   std::vector<Span>& out) {
    size_t lineBegin = begin;
    while (lineBegin < end) {
        size_t lastFit = lineBegin;  // end of the last word that fits
        size_t i = lineBegin;
        while (i < end) {
            size_t wordEnd = i;
            while (wordEnd < end && cps[wordEnd] == U' ')
                ++wordEnd;
            while (wordEnd < end && cps[wordEnd] != U' ')
                ++wordEnd;
            if (width(lineBegin, wordEnd) > maxWidth) break;
            lastFit = wordEnd;
            i = wordEnd;
        }
        if (lastFit == lineBegin) {
            // The first word alone is too wide: break it between characters (at least one per line).
            size_t cut = lineBegin + 1;
            while (cut < end && cps[cut] != U' ' && width(lineBegin, cut + 1) <= maxWidth)
                ++cut;
            lastFit = cut;
        }
        out.push_back({lineBegin, lastFit});
        lineBegin = lastFit;
        while (lineBegin < end && cps[lineBegin] == U' ')
            ++lineBegin;
    }
}

TextLayout Layout(const Font& font, std::string_view text, const Rect2D& box, float pixelSize,
                  TextAlign align, bool wrap, bool mayRetry);

}  // namespace

TextLayout TextLayout::Build(const Font& font, std::string_view text, const Rect2D& box, float pixelSize,
                             TextAlign align, bool wrap) {
    return Layout(font, text, box, pixelSize, align, wrap, true);
}

namespace {

TextLayout Layout(const Font& font, std::string_view text, const Rect2D& box, float pixelSize,
                  TextAlign align, bool wrap, bool mayRetry) {
    TextLayout out;
    Font::Impl& f = *font.impl();
    FontAtlas& atlas = FontAtlas::Of(font);
    out.atlasGeneration = atlas.Generation();
    if (!std::isfinite(pixelSize) || pixelSize <= 0 || pixelSize > 4096) return out;

    std::u32string cps = DecodeUtf8(text);
    if (cps.size() > MaxCodepoints) cps.resize(MaxCodepoints);
    for (char32_t& c : cps) {
        if (c == U'\t') c = U' ';
    }
    cps.erase(std::remove(cps.begin(), cps.end(), U'\r'), cps.end());

    const Widths width(f, cps, pixelSize);
    std::vector<Span> spans;
    size_t start = 0;
    const bool wrapping = wrap && std::isfinite(box.w) && box.w > 0;
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != U'\n') continue;
        if (wrapping && i > start) {
            WrapParagraph(width, cps, start, i, box.w, spans);
        } else {
            spans.push_back({start, i});
        }
        start = i + 1;
    }

    const float lineHeight = font.LineHeight(pixelSize);
    const float ascent = font.Ascent(pixelSize);
    const float total = lineHeight * static_cast<float>(spans.size());
    float top = box.y;
    switch (align) {
        case TextAlign::MiddleLeft:
        case TextAlign::MiddleCenter:
        case TextAlign::MiddleRight:
            top = box.y + (box.h - total) * 0.5f;
            break;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight:
            top = box.y + box.h - total;
            break;
        default:
            break;
    }
    const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
    const int bucket = FontAtlas::BucketFor(pixelSize);
    const float k = pixelSize / static_cast<float>(bucket);

    for (size_t l = 0; l < spans.size(); ++l) {
        TextLayout::Line line;
        line.width = width(spans[l].begin, spans[l].end);
        line.x = column == 0   ? box.x
                 : column == 1 ? box.x + (box.w - line.width) * 0.5f
                               : box.x + box.w - line.width;
        line.baseline = top + ascent + lineHeight * static_cast<float>(l);
        line.firstGlyph = out.glyphs.size();
        float pen = line.x;
        for (size_t i = spans[l].begin; i < spans[l].end; ++i) {
            if (i > spans[l].begin) pen += f.Kern(cps[i - 1], cps[i], pixelSize);
            const FontAtlas::Glyph& g = atlas.Get(cps[i], bucket);
            if (g.drawable) {
                GlyphQuad q;
                q.p0 = {pen + g.x0 * k, line.baseline + g.y0 * k};
                q.p1 = {pen + g.x1 * k, line.baseline + g.y1 * k};
                q.uv0 = {g.u0, g.v0};
                q.uv1 = {g.u1, g.v1};
                out.glyphs.push_back(q);
            }
            pen += f.Advance(cps[i], pixelSize);
        }
        line.glyphCount = out.glyphs.size() - line.firstGlyph;
        out.size.x = std::max(out.size.x, line.width);
        out.lines.push_back(line);
    }
    out.size.y = total;
    // A full atlas restarted while this text was laid out: the earlier glyphs point at wiped pixels, so lay
    // it out once more against the fresh atlas (which now has room).
    if (mayRetry && atlas.Generation() != out.atlasGeneration)
        return Layout(font, text, box, pixelSize, align, wrap, false);
    return out;
}

}  // namespace

}  // namespace engine
