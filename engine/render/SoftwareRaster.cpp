#include "engine/render/SoftwareRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/render/StretchCache.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// v / 255 for every v up to 255 * 255, without a division (and in 16-bit lanes once vectorised).
inline uint16_t Div255(unsigned v) { return static_cast<uint16_t>((v + 1 + (v >> 8)) >> 8); }

// ---- row kernels: n pixels of RGBA source bytes onto n target pixels (same byte order). Each works
// byte by byte over the row, with the pixel's alpha picked from its fourth byte, and without branches,
// so the compiler turns the loops into vector code.

void CopyRow(uint8_t* d, const uint8_t* s, int n) { std::memcpy(d, s, static_cast<size_t>(n) * 4); }

// Texels scaled by the modulation colour replace the target's pixels.
void ModulateRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n, const uint8_t m[4]) {
  for (int i = 0; i < n * 4; ++i) d[i] = static_cast<uint8_t>(Div255(s[i] * m[i & 3]));
}

// Each texel over the target by its own alpha, untinted: both parts scaled by 256ths and rounded
// down apart (alpha counts as a channel of value 255). Fully transparent texels leave the target as
// it is, opaque ones replace it.
void BlendRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
  for (int p = 0; p < n; ++p) {
    const uint8_t* sp = s + p * 4;
    uint8_t* dp = d + p * 4;
    const uint16_t a = sp[3], inv = static_cast<uint16_t>(255 - a);
    for (int k = 0; k < 4; ++k) {
      const uint16_t sv = k == 3 ? 255 : sp[k];
      const uint16_t mixed = static_cast<uint16_t>(((sv * a) >> 8) + ((dp[k] * inv) >> 8));
      dp[k] = static_cast<uint8_t>(a == 0 ? dp[k] : a == 255 ? sp[k] : mixed);
    }
  }
}

// Tinted or faded texels over the target: the texel is modulated, premultiplied by its alpha and
// laid over with the rest of the target's colour.
void ModulateBlendRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n, const uint8_t m[4]) {
  for (int p = 0; p < n; ++p) {
    const uint8_t* sp = s + p * 4;
    uint8_t* dp = d + p * 4;
    const uint16_t a = Div255(sp[3] * m[3]), inv = static_cast<uint16_t>(255 - a);
    for (int k = 0; k < 4; ++k) {
      // Premultiplying by an alpha of 255 changes nothing, so it is done for every texel.
      const uint16_t c = k == 3 ? a : Div255(Div255(sp[k] * m[k]) * a);
      dp[k] = static_cast<uint8_t>(c + Div255(inv * dp[k]));
    }
  }
}

// Texels tinted and premultiplied by their tinted alpha, ready for OverRow: laid over a target,
// they give what ModulateBlendRow gives.
void PremultiplyRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n, const uint8_t m[4]) {
  for (int p = 0; p < n; ++p) {
    const uint8_t* sp = s + p * 4;
    uint8_t* dp = d + p * 4;
    const uint16_t a = Div255(sp[3] * m[3]);
    for (int k = 0; k < 3; ++k) dp[k] = static_cast<uint8_t>(Div255(Div255(sp[k] * m[k]) * a));
    dp[3] = static_cast<uint8_t>(a);
  }
}

// Premultiplied texels over the target.
void OverRowPlain(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
  for (int i = 0; i < n * 4; i += 4) {
    const uint16_t inv = static_cast<uint16_t>(255 - s[i + 3]);
    for (int k = 0; k < 4; ++k) d[i + k] = static_cast<uint8_t>(s[i + k] + Div255(inv * d[i + k]));
  }
}

// One colour over a row (premultiplied once).
void FillBlendRow(uint8_t* __restrict d, int n, const uint8_t premultiplied[4]) {
  const uint16_t inv = static_cast<uint16_t>(255 - premultiplied[3]);
  for (int i = 0; i < n * 4; ++i) d[i] = static_cast<uint8_t>(premultiplied[i & 3] + Div255(inv * d[i]));
}

#if defined(__SSE2__)
// ---- SSE2: four pixels at a time, worked on as 16-bit lanes (two pixels per register half). The
// arithmetic is the same as the scalar loops', which handle the last pixels of each row.

inline __m128i Div255x8(__m128i v) {
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
}
// Each pixel's alpha lane copied into its four lanes.
inline __m128i AlphaLanes(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }

void BlendRow4(uint8_t* d, const uint8_t* s, int n) {
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i full = _mm_set1_epi16(255);
  for (int p = 0; p + 4 <= n; p += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p * 4));
    // Skip four transparent texels, copy four opaque ones.
    __m128i a32 = _mm_srli_epi32(src, 24);
    int transparent = _mm_movemask_epi8(_mm_cmpeq_epi32(a32, zero));
    if (transparent == 0xFFFF) continue;
    int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a32, _mm_set1_epi32(255)));
    if (opaque == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + p * 4), src);
      continue;
    }
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p * 4));
    __m128i sv = _mm_or_si128(src, alphaBytes);  // alpha blends as a channel of value 255
    __m128i out[2];
    for (int h = 0; h < 2; ++h) {
      __m128i s16 = h ? _mm_unpackhi_epi8(sv, zero) : _mm_unpacklo_epi8(sv, zero);
      __m128i d16 = h ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
      __m128i a = AlphaLanes(h ? _mm_unpackhi_epi8(src, zero) : _mm_unpacklo_epi8(src, zero));
      __m128i inv = _mm_sub_epi16(full, a);
      out[h] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, inv), 8));
    }
    __m128i mixed = _mm_packus_epi16(out[0], out[1]);
    // Per byte: the target where the texel is transparent, the texel where it is opaque.
    __m128i a8 = _mm_or_si128(a32, _mm_slli_epi32(a32, 8));
    a8 = _mm_or_si128(a8, _mm_slli_epi32(a8, 16));
    __m128i keep = _mm_cmpeq_epi8(a8, zero), take = _mm_cmpeq_epi8(a8, ones);
    __m128i result = _mm_or_si128(_mm_and_si128(keep, dst), _mm_and_si128(take, src));
    result = _mm_or_si128(result, _mm_andnot_si128(_mm_or_si128(keep, take), mixed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + p * 4), result);
  }
}

void ModulateBlendRow4(uint8_t* d, const uint8_t* s, int n, const uint8_t m[4]) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i mod = _mm_setr_epi16(m[0], m[1], m[2], m[3], m[0], m[1], m[2], m[3]);
  const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  // Opaque texels all take the tint's alpha (255 * a / 255 is a): their premultiplying factor and what
  // is left of the target are the same for every one. Untinted (the colour is the texel's own, 255
  // times 255 / 255 stays 255), the alpha lane is still the texel's 255 and the factor makes it the
  // tint's; tinted, it already is the tint's, and 255 keeps it.
  const bool untinted = m[0] == 255 && m[1] == 255 && m[2] == 255;
  const short alphaFactor = untinted ? m[3] : 255;
  const __m128i opaqueFactor =
      _mm_setr_epi16(m[3], m[3], m[3], alphaFactor, m[3], m[3], m[3], alphaFactor);
  const __m128i opaqueRest = _mm_set1_epi16(static_cast<short>(255 - m[3]));
  for (int p = 0; p + 4 <= n; p += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p * 4));
    const __m128i alpha = _mm_srli_epi32(src, 24);
    // Four transparent texels leave the target as it is (their alpha stays 0 whatever the tint).
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p * 4));
    __m128i out[2];
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
      for (int h = 0; h < 2; ++h) {
        __m128i c = h ? _mm_unpackhi_epi8(src, zero) : _mm_unpacklo_epi8(src, zero);
        __m128i d16 = h ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
        if (!untinted) c = Div255x8(_mm_mullo_epi16(c, mod));
        out[h] = _mm_add_epi16(Div255x8(_mm_mullo_epi16(c, opaqueFactor)), Div255x8(_mm_mullo_epi16(opaqueRest, d16)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + p * 4), _mm_packus_epi16(out[0], out[1]));
      continue;
    }
    for (int h = 0; h < 2; ++h) {
      __m128i s16 = h ? _mm_unpackhi_epi8(src, zero) : _mm_unpacklo_epi8(src, zero);
      __m128i d16 = h ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
      __m128i c = Div255x8(_mm_mullo_epi16(s16, mod));
      __m128i a = AlphaLanes(c);
      __m128i pre = Div255x8(_mm_mullo_epi16(c, a));
      pre = _mm_or_si128(_mm_andnot_si128(alphaLane, pre), _mm_and_si128(alphaLane, c));
      out[h] = _mm_add_epi16(pre, Div255x8(_mm_mullo_epi16(_mm_sub_epi16(full, a), d16)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + p * 4), _mm_packus_epi16(out[0], out[1]));
  }
}

void ModulateRow4(uint8_t* d, const uint8_t* s, int n, const uint8_t m[4]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = _mm_setr_epi16(m[0], m[1], m[2], m[3], m[0], m[1], m[2], m[3]);
  for (int p = 0; p + 4 <= n; p += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p * 4));
    __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), mod));
    __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), mod));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + p * 4), _mm_packus_epi16(lo, hi));
  }
}

void FillBlendRow4(uint8_t* d, int n, const uint8_t pm[4]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i pre = _mm_setr_epi16(pm[0], pm[1], pm[2], pm[3], pm[0], pm[1], pm[2], pm[3]);
  const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - pm[3]));
  for (int p = 0; p + 4 <= n; p += 4) {
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p * 4));
    __m128i lo = _mm_add_epi16(pre, Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), inv)));
    __m128i hi = _mm_add_epi16(pre, Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), inv)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + p * 4), _mm_packus_epi16(lo, hi));
  }
}
void OverRow4(uint8_t* d, const uint8_t* s, int n) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  for (int p = 0; p + 4 <= n; p += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p * 4));
    // Nothing to lay over where all four are transparent.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xFFFF) continue;
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + p * 4));
    __m128i out[2];
    for (int h = 0; h < 2; ++h) {
      __m128i s16 = h ? _mm_unpackhi_epi8(src, zero) : _mm_unpacklo_epi8(src, zero);
      __m128i d16 = h ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
      __m128i inv = _mm_sub_epi16(full, AlphaLanes(s16));
      out[h] = _mm_add_epi16(s16, Div255x8(_mm_mullo_epi16(inv, d16)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + p * 4), _mm_packus_epi16(out[0], out[1]));
  }
}
#endif

void OverRow(uint8_t* d, const uint8_t* s, int n, bool plain) {
  int done = 0;
#if defined(__SSE2__)
  if (!plain) {
    done = n & ~3;
    OverRow4(d, s, done);
  }
#endif
  OverRowPlain(d + done * 4, s + done * 4, n - done);
}

void FillRow(uint8_t* d, int n, uint32_t packed) {
  auto* p = reinterpret_cast<uint32_t*>(d);
  std::fill(p, p + n, packed);
}

// ---- plain per-pixel versions of the same arithmetic, kept as the reference and fallback

void PlainPixel(uint8_t* d, const uint8_t* s, const uint8_t m[4], bool modulate, bool blend) {
  unsigned c[4] = {s[0], s[1], s[2], s[3]};
  if (!modulate && !blend) {
    std::memcpy(d, s, 4);
    return;
  }
  if (!modulate) {
    if (c[3] == 0) return;
    if (c[3] == 255) {
      std::memcpy(d, s, 4);
      return;
    }
    c[3] = 255;  // blended like a fourth colour channel
    for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(((c[k] * s[3]) >> 8) + ((d[k] * (255u - s[3])) >> 8));
    return;
  }
  for (int k = 0; k < 4; ++k) c[k] = c[k] * m[k] / 255;
  if (!blend) {
    for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(c[k]);
    return;
  }
  if (c[3] < 255)
    for (int k = 0; k < 3; ++k) c[k] = c[k] * c[3] / 255;
  for (int k = 0; k < 4; ++k) d[k] = static_cast<uint8_t>(c[k] + (255 - c[3]) * d[k] / 255);
}

void RunRow(uint8_t* d, const uint8_t* s, int n, const uint8_t m[4], bool modulate, bool blend, bool plain) {
  if (plain) {
    for (int i = 0; i < n; ++i) PlainPixel(d + i * 4, s + i * 4, m, modulate, blend);
    return;
  }
  if (!modulate && !blend) return CopyRow(d, s, n);
  int done = 0;
#if defined(__SSE2__)
  done = n & ~3;
  if (!modulate)
    BlendRow4(d, s, done);
  else if (!blend)
    ModulateRow4(d, s, done, m);
  else
    ModulateBlendRow4(d, s, done, m);
#endif
  d += done * 4;
  s += done * 4;
  n -= done;
  if (!modulate) return BlendRow(d, s, n);
  if (!blend) return ModulateRow(d, s, n, m);
  ModulateBlendRow(d, s, n, m);
}

thread_local std::vector<uint8_t> t_row;       // one converted or scaled source row
thread_local std::vector<uint16_t> t_across[2];  // bilinear: two source rows interpolated across
thread_local std::vector<uint8_t> t_fillRow;   // a row of a picture being kept
thread_local std::vector<int> t_pairs;         // bilinear: texel pairs and weights across a stretch
#if defined(__SSE2__)
thread_local std::vector<int32_t> t_pieces;   // ... where each pixel's pair starts, for the vector loop
struct alignas(16) Weights {
  int32_t lanes[4];
};
thread_local std::vector<Weights> t_weights;  // ... and its weights, over the four channels
#endif

uint8_t* Scratch(std::vector<uint8_t>& v, int pixels) {
  if (v.size() < static_cast<size_t>(pixels) * 4) v.resize(static_cast<size_t>(pixels) * 4);
  return v.data();
}

void SwapRedBlue(uint8_t* p, int n) {
  for (int i = 0; i < n * 4; i += 4) std::swap(p[i], p[i + 2]);
}

// Fixed-point stepping of a stretch along one axis: destination pixel i samples the source at
// (start + i * step) / 65536, rounding down, starting half a step in.
struct NearestAxis {
  uint32_t step, start;
  NearestAxis(int from, int to)
      : step(static_cast<uint32_t>((static_cast<uint64_t>(from) << 16) / static_cast<uint64_t>(to))), start(step / 2) {}
  int At(int i) const { return static_cast<int>((start + static_cast<uint64_t>(step) * i) >> 16); }
};

// Bilinear stepping: destination pixel centres mapped onto source pixel centres in 16.16 fixed point,
// weights of 7 bits. Pixels whose centre falls before the first texel centre or after the last hold
// the edge texel.
constexpr int PRECISION = 7;
constexpr int FRAC_ONE = 1 << PRECISION;
struct LinearAxis {
  int64_t start;
  int step;
  int count;
  LinearAxis(int from, int to) : count(from) {
    step = static_cast<int>((static_cast<int64_t>(from) << 16) / to);
    // Half a step, rounded, less half a texel.
    int64_t half = (static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16;
    start = half - 0x8000;
  }
  // The two texels to mix and the weight of the second.
  void At(int i, int& first, int& second, int& frac) const {
    int64_t fp = start + static_cast<int64_t>(step) * i;
    if (fp < 0) {
      first = second = 0;
      frac = 0;
      return;
    }
    int index = static_cast<int>(fp >> 16);
    if (index > count - 2) {
      first = second = count - 1;
      frac = 0;
      return;
    }
    first = index;
    second = index + 1;
    frac = static_cast<int>((fp >> (16 - PRECISION)) & (FRAC_ONE - 1));
  }
};

// Runs of a kept picture's rows: fully transparent texels leave the target as it is, fully opaque ones
// replace it, the rest are laid over. Stored as one offset per row, then for each row the count of its
// runs and (start, length, kind) for each.
constexpr int32_t RUN_CLEAR = 0, RUN_SOLID = 1, RUN_MIXED = 2;
// Shorter clear or solid stretches are laid over with their neighbours: cheaper than a run of their own.
constexpr int MIN_RUN = 16;

void FindRuns(const uint8_t* pixels, int w, int h, std::vector<int32_t>& out) {
  // Made in a list the thread keeps, then copied once: the picture's own list allocates at most once.
  static thread_local std::vector<int32_t> t_runs;
  std::vector<int32_t>& runs = t_runs;
  runs.assign(static_cast<size_t>(h), 0);
  static thread_local std::vector<int32_t> t_runRow;
  std::vector<int32_t>& row = t_runRow;
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = pixels + static_cast<size_t>(y) * w * 4;
    row.clear();
    auto add = [&row](int32_t start, int32_t length, int32_t kind) {
      if (!row.empty() && row[row.size() - 1] == kind) {
        row[row.size() - 2] += length;
        return;
      }
      row.insert(row.end(), {start, length, kind});
    };
    for (int x = 0; x < w;) {
      const uint8_t a = p[x * 4 + 3];
      int32_t kind = a == 0 ? RUN_CLEAR : a == 255 ? RUN_SOLID : RUN_MIXED;
      int end = x + 1;
      while (end < w) {
        const uint8_t b = p[end * 4 + 3];
        if ((b == 0 ? RUN_CLEAR : b == 255 ? RUN_SOLID : RUN_MIXED) != kind) break;
        ++end;
      }
      if (kind != RUN_MIXED && end - x < MIN_RUN) kind = RUN_MIXED;
      add(x, end - x, kind);
      x = end;
    }
    runs[static_cast<size_t>(y)] = static_cast<int32_t>(runs.size());
    runs.push_back(static_cast<int32_t>(row.size() / 3));
    runs.insert(runs.end(), row.begin(), row.end());
  }
  out.assign(runs.begin(), runs.end());
}

// One row of a stretched picture at a time: nearest texel, or bilinear (vertically, then across,
// rounded down once at the end).
class Stretch {
 public:
  Stretch(const SoftwareRaster::Source& source, PixelRect src, PixelRect dst, bool linear)
      : _source(source),
        _src(src),
        _dst(dst),
        _linear(linear),
        _nx(src.w, dst.w),
        _ny(src.h, dst.h),
        _lx(src.w, dst.w),
        _ly(src.h, dst.h) {
    if (!linear) return;
    // Horizontal texel pairs and weights are the same for every row.
    if (t_pairs.size() < static_cast<size_t>(dst.w) * 3) t_pairs.resize(static_cast<size_t>(dst.w) * 3);
    _pairs = t_pairs.data();
    for (int i = 0; i < dst.w; ++i) _lx.At(i, _pairs[i * 3], _pairs[i * 3 + 1], _pairs[i * 3 + 2]);
#if defined(__SSE2__)
    // For the vector loop: each pixel's left texel and the next one (the last texel as the right one at
    // full weight), read as one 8-byte piece, and the pair's weights over the four channels.
    if (src.w < 2) return;
    if (t_pieces.size() < static_cast<size_t>(dst.w)) t_pieces.resize(static_cast<size_t>(dst.w));
    if (t_weights.size() < static_cast<size_t>(dst.w)) t_weights.resize(static_cast<size_t>(dst.w));
    _pieces = t_pieces.data();
    _weights = t_weights.data();
    for (int i = 0; i < dst.w; ++i) {
      int left = _pairs[i * 3], right = _pairs[i * 3 + 2];
      if (left == src.w - 1) left = src.w - 2, right = FRAC_ONE;
      _pieces[i] = left * 4;
      _mm_store_si128(reinterpret_cast<__m128i*>(_weights + i), _mm_set1_epi32((FRAC_ONE - right) | right << 16));
    }
#endif
  }
  // Pixels from..from + count of row y of the destination, into out.
  void Row(int y, uint8_t* out, int from, int count) {
    const int end = from + count;
    out -= static_cast<ptrdiff_t>(from) * 4;
    if (!_linear) {
      const auto* line = reinterpret_cast<const uint32_t*>(Texel(_src.x, _src.y + _ny.At(y)));
      auto* o = reinterpret_cast<uint32_t*>(out);
      for (int i = from; i < end; ++i) o[i] = line[_nx.At(i)];
      return;
    }
    if (SoftwareRaster::PlainLoops()) return RowPerPixel(y, out, from, count);
    // The sum of the four weighted texels is the same whichever way it is gathered, so each source row
    // is interpolated across once (kept for the next destination rows that need it) and the rows are
    // then mixed down; rounded down once at the end, as one texel at a time.
    int iy0, iy1, fy;
    _ly.At(y, iy0, iy1, fy);
    const uint16_t* top = Across(iy0, from, count, -1);
    if (fy == 0) return Down(out + static_cast<ptrdiff_t>(from) * 4, top, top, FRAC_ONE, 0, count);
    const uint16_t* bottom = Across(iy1, from, count, iy0);
    Down(out + static_cast<ptrdiff_t>(from) * 4, top, bottom, static_cast<unsigned>(FRAC_ONE - fy),
         static_cast<unsigned>(fy), count);
  }

 private:
  // The same sums one texel at a time: vertically, then across (the reference for the rows above).
  void RowPerPixel(int y, uint8_t* out, int from, int count) const {
    int iy0, iy1, fy;
    _ly.At(y, iy0, iy1, fy);
    const unsigned wTop = static_cast<unsigned>(FRAC_ONE - fy), wBottom = static_cast<unsigned>(fy);
    const uint8_t* top = Texel(_src.x, _src.y + iy0);
    const uint8_t* bottom = Texel(_src.x, _src.y + iy1);
    for (int i = from; i < from + count; ++i) {
      const int a = _pairs[i * 3] * 4, b = _pairs[i * 3 + 1] * 4;
      const unsigned wRight = static_cast<unsigned>(_pairs[i * 3 + 2]), wLeft = FRAC_ONE - wRight;
      uint8_t* o = out + i * 4;
      for (int k = 0; k < 4; ++k) {
        unsigned left = top[a + k] * wTop + bottom[a + k] * wBottom;
        unsigned right = top[b + k] * wTop + bottom[b + k] * wBottom;
        o[k] = static_cast<uint8_t>((left * wLeft + right * wRight) >> (2 * PRECISION));
      }
    }
  }

  // Source row sy interpolated across for destination pixels from..from + count: per pixel and
  // channel left * (1 - frac) + right * frac, in 128ths (at most 255 * 128, so 16 bits hold it). One
  // of two kept rows, never the one holding row keep.
  const uint16_t* Across(int sy, int from, int count, int keep) {
    for (AcrossRow& r : _across)
      if (r.source == sy && r.from == from && r.count == count) return r.values;
    AcrossRow& r = _across[_across[0].source == keep ? 1 : 0];
    std::vector<uint16_t>& store = t_across[&r - _across];
    if (store.size() < static_cast<size_t>(count) * 4) store.resize(static_cast<size_t>(count) * 4);
    r = {sy, from, count, store.data()};
    const uint8_t* line = Texel(_src.x, _src.y + sy);
    const int* pair = _pairs + static_cast<ptrdiff_t>(from) * 3;
    uint16_t* h = r.values;
    int i = 0;
#if defined(__SSE2__)
    if (_pieces) {
      const __m128i zero = _mm_setzero_si128();
      const int32_t* piece = _pieces + from;
      const auto* weight = reinterpret_cast<const __m128i*>(_weights + from);
      auto texels = [&](int p) {
        // l0 l1 l2 l3 r0 r1 r2 r3, then left and right of each channel side by side: l0 r0 l1 r1 ...
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + piece[p]));
        return _mm_unpacklo_epi8(x, _mm_srli_si128(x, 4));
      };
      for (; i + 2 <= count; i += 2) {
        const __m128i both = _mm_unpacklo_epi64(texels(i), texels(i + 1));
        const __m128i first = _mm_madd_epi16(_mm_unpacklo_epi8(both, zero), weight[i]);
        const __m128i second = _mm_madd_epi16(_mm_unpackhi_epi8(both, zero), weight[i + 1]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i * 4), _mm_packs_epi32(first, second));
      }
    }
#endif
    for (; i < count; ++i) {
      const uint8_t *left = line + pair[i * 3] * 4, *right = line + pair[i * 3 + 1] * 4;
      const unsigned wRight = static_cast<unsigned>(pair[i * 3 + 2]), wLeft = FRAC_ONE - wRight;
      for (int k = 0; k < 4; ++k) h[i * 4 + k] = static_cast<uint16_t>(left[k] * wLeft + right[k] * wRight);
    }
    return r.values;
  }

  // Two rows interpolated across mixed down by their weights (in 128ths), n pixels into out.
  static void Down(uint8_t* out, const uint16_t* top, const uint16_t* bottom, unsigned wTop, unsigned wBottom, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi32(static_cast<int>(wTop | wBottom << 16));
    auto two = [&](int p) {  // pixels p and p + 1
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + p * 4));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + p * 4));
      const __m128i first = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), w), 2 * PRECISION);
      const __m128i second = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), w), 2 * PRECISION);
      return _mm_packs_epi32(first, second);
    };
    for (; i + 4 <= n; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_packus_epi16(two(i), two(i + 2)));
#endif
    for (int j = i * 4; j < n * 4; ++j)
      out[j] = static_cast<uint8_t>((top[j] * wTop + bottom[j] * wBottom) >> (2 * PRECISION));
  }

  const uint8_t* Texel(int x, int y) const { return _source.pixels + static_cast<ptrdiff_t>(y) * _source.pitch + x * 4; }
  const SoftwareRaster::Source& _source;
  PixelRect _src, _dst;
  bool _linear;
  NearestAxis _nx, _ny;
  LinearAxis _lx, _ly;
  int* _pairs = nullptr;  // one stretch at a time per thread
#if defined(__SSE2__)
  int32_t* _pieces = nullptr;
  Weights* _weights = nullptr;
#endif
  // Source rows interpolated across, for the span of destination pixels asked for.
  struct AcrossRow {
    int source = -1, from = 0, count = 0;
    uint16_t* values = nullptr;
  };
  AcrossRow _across[2];
};

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SoftwareRaster::SoftwareRaster(const Target& target) : _target(target) { SetClip(nullptr); }

void SoftwareRaster::SetClip(const PixelRect* clip) {
  PixelRect whole{0, 0, _target.width, _target.height};
  _clip = clip ? whole.Intersect(*clip) : whole;
}

void SoftwareRaster::Clear(Color32 color) {
  if (!_target.pixels) return;
  uint8_t c[4] = {color.r, color.g, color.b, color.a};
  if (_target.layout == Layout::Bgra) std::swap(c[0], c[2]);
  uint32_t packed;
  std::memcpy(&packed, c, 4);
  for (int y = 0; y < _target.height; ++y) FillRow(Pixel(0, y), _target.width, packed);
}

void SoftwareRaster::ClearOutside(PixelRect keep, Color32 color) {
  if (!_target.pixels) return;
  const PixelRect all{0, 0, _target.width, _target.height};
  keep = keep.Intersect(all);
  if (keep.Empty()) return Clear(color);
  uint8_t c[4] = {color.r, color.g, color.b, color.a};
  if (_target.layout == Layout::Bgra) std::swap(c[0], c[2]);
  uint32_t packed;
  std::memcpy(&packed, c, 4);
  // The rows above and below the rectangle whole, then the sides of the rows it crosses.
  for (int y = 0; y < all.h; ++y) {
    if (y < keep.y || y >= keep.y + keep.h) {
      FillRow(Pixel(0, y), all.w, packed);
      continue;
    }
    FillRow(Pixel(0, y), keep.x, packed);
    FillRow(Pixel(keep.x + keep.w, y), all.w - keep.x - keep.w, packed);
  }
}

void SoftwareRaster::FillRect(PixelRect dst, Color32 color) {
  PixelRect r = dst.Intersect(_clip);
  if (r.Empty() || !_target.pixels) return;
  uint8_t c[4] = {color.r, color.g, color.b, color.a};
  if (_target.layout == Layout::Bgra) std::swap(c[0], c[2]);
  if (color.a == 255) {
    uint32_t packed;
    std::memcpy(&packed, c, 4);
    for (int y = r.y; y < r.y + r.h; ++y) FillRow(Pixel(r.x, y), r.w, packed);
    return;
  }
  if (color.a == 0) return;
  uint8_t pre[4] = {static_cast<uint8_t>(c[0] * color.a / 255), static_cast<uint8_t>(c[1] * color.a / 255),
                    static_cast<uint8_t>(c[2] * color.a / 255), color.a};
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint8_t* d = Pixel(r.x, y);
    if (_plain) {
      for (int i = 0; i < r.w * 4; i += 4)
        for (int k = 0; k < 4; ++k) d[i + k] = static_cast<uint8_t>(pre[k] + (255 - color.a) * d[i + k] / 255);
    } else {
      int done = 0;
#if defined(__SSE2__)
      done = r.w & ~3;
      FillBlendRow4(d, done, pre);
#endif
      FillBlendRow(d + done * 4, r.w - done, pre);
    }
  }
}

void SoftwareRaster::Blit(const Source& source, PixelRect src, PixelRect dst, Color32 modulate, bool blend,
                          bool linear) {
  if (!_target.pixels || !source.pixels) return;
  src = src.Intersect({0, 0, source.width, source.height});
  if (src.Empty() || dst.Empty()) return;
  if (src.w == dst.w && src.h == dst.h) {
    Copy(source, src, dst, modulate, blend, linear);
  } else if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > _target.width || dst.y + dst.h > _target.height) {
    // Past the edge of the target SDL stretches the whole picture first (untinted, unblended) and then
    // copies the part on the target 1:1, so the picture keeps its proportions however far it reaches
    // out; kept that way, a picture scrolling past the edge is stretched once.
    Copy(source, src, dst, modulate, blend, linear, true);
  } else {
    BlitScaled(source, src, dst, modulate, blend, linear);
  }
}

void SoftwareRaster::BlitScaled(const Source& source, PixelRect src, PixelRect dst, Color32 modulate, bool blend,
                                bool linear) {
  // Clipping cuts the source by the same share as the destination and rounds both to whole pixels;
  // the stretch then runs between the two cut rectangles.
  {
    double sx0 = src.x, sy0 = src.y, sx1 = src.x + src.w, sy1 = src.y + src.h;
    double dx0 = dst.x, dy0 = dst.y, dx1 = dst.x + dst.w, dy1 = dst.y + dst.h;
    const double kx = (sx1 - sx0) / (dx1 - dx0), ky = (sy1 - sy0) / (dy1 - dy0);
    const PixelRect& c = _clip;
    if (dx0 < c.x) sx0 += (c.x - dx0) * kx, dx0 = c.x;
    if (dx1 > c.x + c.w) sx1 -= (dx1 - c.x - c.w) * kx, dx1 = c.x + c.w;
    if (dy0 < c.y) sy0 += (c.y - dy0) * ky, dy0 = c.y;
    if (dy1 > c.y + c.h) sy1 -= (dy1 - c.y - c.h) * ky, dy1 = c.y + c.h;
    auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    dst = {round(dx0), round(dy0), std::max(0, round(dx1 - dx0)), std::max(0, round(dy1 - dy0))};
    src = {round(sx0), round(sy0), std::max(0, round(sx1 - sx0)), std::max(0, round(sy1 - sy0))};
    src = src.Intersect({0, 0, source.width, source.height});
    if (dst.Empty() || src.Empty()) return;
  }
  Copy(source, src, dst, modulate, blend, linear);
}

namespace {

// Frames in a row a picture larger than half the target is drawn at one size before it is kept.
constexpr int LARGE_HOLD_FRAMES = 3;

// Nearest stretches always take the modulating blender, even untinted (as SDL's do); linear ones, and
// those stretched whole first, are copied after, as 1:1 copies are.
bool ModulatesRows(bool scaled, bool linear, bool mod, bool blend, bool stretchedFirst) {
  return scaled && !linear && !stretchedFirst ? mod || blend : mod;
}

}  // namespace

StretchCache::Key SoftwareRaster::StretchKey(const Source& source, PixelRect src, PixelRect dst, Color32 modulate,
                                             bool blend, bool linear, bool stretchedFirst) {
  const bool scaled = src.w != dst.w || src.h != dst.h;
  const bool modulateRows =
      ModulatesRows(scaled, linear, modulate != Color32{255, 255, 255, 255}, blend, stretchedFirst);
  // Tinted pictures are kept tinted (and premultiplied when blended), so drawing them is one multiply
  // per channel; stretched ones are kept stretched.
  const Kept kind = !modulateRows ? Kept::Picture : blend ? Kept::Premultiplied : Kept::Tinted;
  const uint32_t tint = modulateRows ? uint32_t{modulate.r} | uint32_t{modulate.g} << 8 |
                                           uint32_t{modulate.b} << 16 | uint32_t{modulate.a} << 24
                                     : 0;
  return {source.serial, source.version, src.x, src.y, src.w, src.h, dst.w, dst.h, linear, tint,
          static_cast<uint8_t>(kind)};
}

void SoftwareRaster::Copy(const Source& source, PixelRect src, PixelRect dst, Color32 modulate, bool blend,
                          bool linear, bool stretchedFirst) {
  PixelRect r = dst.Intersect(_clip);
  if (r.Empty()) return;
  const bool scaled = src.w != dst.w || src.h != dst.h;
  const bool mod = modulate != Color32{255, 255, 255, 255};
  const bool swap = _target.layout == Layout::Bgra;
  uint8_t mm[4] = {modulate.r, modulate.g, modulate.b, modulate.a};
  // What each row goes through. Nearest stretches always take the modulating blender, even untinted
  // (as SDL's do); linear ones are stretched first and copied after, as 1:1 copies are.
  const bool modulateRows = ModulatesRows(scaled, linear, mod, blend, stretchedFirst);
  const int x0 = r.x - dst.x, y0 = r.y - dst.y;
  std::optional<Stretch> stretch;
  // Row y of the picture at its drawn size, all dst.w pixels (RGBA); scratch holds it when made.
  // Pixels from..from + count of it, where a stretched row lands in scratch.
  auto pictureRow = [&](int y, uint8_t* scratch, int from, int count) -> const uint8_t* {
    if (!scaled) return source.pixels + static_cast<ptrdiff_t>(src.y + y) * source.pitch + (src.x + from) * 4;
    if (!stretch) stretch.emplace(source, src, dst, linear);
    stretch->Row(y, scratch, from, count);
    _sampled += count;
    return scratch;
  };
  uint8_t* kept = nullptr;
  std::vector<int32_t>* runs = nullptr;
  std::vector<int32_t>* spans = nullptr;
  Kept kind = Kept::Picture;
  if (_cache && source.serial && (scaled || modulateRows)) {
    const StretchCache::Key key = StretchKey(source, src, dst, modulate, blend, linear, stretchedFirst);
    kind = static_cast<Kept>(key.form);
    // A kept picture's rows are made as far as they are shown, and widened when more of them shows:
    // one reaching far past the screen (a background under a camera's zoom) costs no more to keep than
    // to draw. spans holds the part made of each row, [from, to).
    auto later = [](uint8_t*) {};  // made as they show, below
    // A picture of more than half a screen is kept once it has held its size for a few frames: a
    // camera's zoom that pauses for a frame or two would make it for nothing.
    const size_t bytes = static_cast<size_t>(dst.w) * dst.h * 4;
    const int hold = bytes * 2 > static_cast<size_t>(_target.width) * _target.height * 4 ? LARGE_HOLD_FRAMES : 1;
    kept = _cache->Get(key, later, &runs, &spans, hold);
    // A tinted stretch whose tint changes from frame to frame (a fade) is never kept tinted: the bare
    // stretch is kept then, and tinted as it is laid over, as an uncached stretch is.
    if (!kept && scaled && kind != Kept::Picture) {
      StretchCache::Key bare = key;
      bare.tint = 0;
      bare.form = static_cast<uint8_t>(Kept::Picture);
      kept = _cache->Get(bare, later, &runs, &spans, hold);
      if (kept) kind = Kept::Picture;
    }
    if (kept && spans->empty()) spans->assign(static_cast<size_t>(dst.h) * 2, 0);
  }
  const uint8_t tint[4] = {mm[0], mm[1], mm[2], mm[3]};  // kept pictures are in the picture's byte order
  uint8_t* fillRow = kept ? Scratch(t_fillRow, dst.w) : nullptr;
  // Makes pixels from..to of row y of the kept picture where they are not made yet.
  auto make = [&](int y, int from, int to) {
    int32_t* made = spans->data() + static_cast<size_t>(y) * 2;
    auto stretch = [&](int a, int b) {
      uint8_t* out = kept + (static_cast<size_t>(y) * dst.w + a) * 4;
      if (kind == Kept::Picture) {
        pictureRow(y, out, a, b - a);
        return;
      }
      const uint8_t* in = pictureRow(y, fillRow, a, b - a);
      if (kind == Kept::Tinted)
        ModulateRow(out, in, b - a, tint);
      else
        PremultiplyRow(out, in, b - a, tint);
    };
    if (made[0] == made[1]) {
      stretch(from, to);
      made[0] = from, made[1] = to;
      return;
    }
    if (from < made[0]) stretch(from, made[0]), made[0] = from;
    if (to > made[1]) stretch(made[1], to), made[1] = to;
  };
  // Kept pictures laid over by their alpha skip their transparent stretches and copy their opaque ones
  // (found over the whole picture, so it is made whole first).
  const bool useRuns =
      kept && runs && blend && kind != Kept::Tinted && !(kind == Kept::Picture && modulateRows) && !_plain;
  if (useRuns && runs->empty()) {
    for (int y = 0; y < dst.h; ++y) make(y, 0, dst.w);
    FindRuns(kept, dst.w, dst.h, *runs);
  }
  if (swap) std::swap(mm[0], mm[2]);
  uint8_t* row = Scratch(t_row, dst.w);
  // A stretch copied as it is goes straight onto the target.
  const bool straight = !kept && scaled && !modulateRows && !blend && !swap;
  for (int y = 0; y < r.h; ++y) {
    if (straight) {
      pictureRow(y0 + y, Pixel(r.x, r.y + y), x0, r.w);
      continue;
    }
    if (kept) make(y0 + y, x0, x0 + r.w);
    const uint8_t* line =
        kept ? kept + (static_cast<size_t>(y0 + y) * dst.w + x0) * 4 : pictureRow(y0 + y, row + x0 * 4, x0, r.w);
    if (swap) {
      if (line != row + x0 * 4) std::memcpy(row + x0 * 4, line, static_cast<size_t>(r.w) * 4);
      line = row + x0 * 4;
      SwapRedBlue(row + x0 * 4, r.w);
    }
    uint8_t* d = Pixel(r.x, r.y + y);
    if (useRuns) {
      // Runs of the whole row, cut to the part drawn.
      const int32_t* run = runs->data() + (*runs)[y0 + y];
      for (int k = 0, count = run[0]; k < count; ++k) {
        int from = std::max(run[1 + k * 3], x0), to = std::min(run[1 + k * 3] + run[2 + k * 3], x0 + r.w);
        if (from >= to || run[3 + k * 3] == RUN_CLEAR) continue;
        uint8_t* dp = d + (from - x0) * 4;
        const uint8_t* sp = line + (from - x0) * 4;
        if (run[3 + k * 3] == RUN_SOLID)
          CopyRow(dp, sp, to - from);
        else if (kind == Kept::Premultiplied)
          OverRow(dp, sp, to - from, false);
        else
          RunRow(dp, sp, to - from, mm, false, true, false);
      }
    } else if (kept && kind == Kept::Tinted)
      CopyRow(d, line, r.w);
    else if (kept && kind == Kept::Premultiplied)
      OverRow(d, line, r.w, _plain);
    else
      RunRow(d, line, r.w, mm, modulateRows, blend, _plain);
  }
}

namespace {

// Where the texels of a run of target pixels lie: 16.16 fixed point, stepped per pixel.
struct TexelStep {
  int32_t u = 0, v = 0, du = 0, dv = 0;
};

// Nearest texels of n pixels into row (RGBA), each index clamped to the texels the picture spans.
void GatherNearest(uint8_t* __restrict row, const SoftwareRaster::Source& s, TexelStep t, int n, const PixelRect& b) {
  static thread_local std::vector<int32_t> offsets;
  if (offsets.size() < static_cast<size_t>(n)) offsets.resize(static_cast<size_t>(n));
  int32_t* __restrict off = offsets.data();
  const int xMax = b.x + b.w - 1, yMax = b.y + b.h - 1, pitch = s.pitch / 4;
  // Plain integer arithmetic over the run: this loop vectorises.
  for (int i = 0; i < n; ++i) {
    const int32_t x = std::clamp((t.u + t.du * i) >> 16, b.x, xMax);
    const int32_t y = std::clamp((t.v + t.dv * i) >> 16, b.y, yMax);
    off[i] = y * pitch + x;
  }
  const auto* texels = reinterpret_cast<const uint32_t*>(s.pixels);
  auto* out = reinterpret_cast<uint32_t*>(row);
  for (int i = 0; i < n; ++i) out[i] = texels[off[i]];
}

// Bilinear texels of n pixels into row: the four texels around each sample point, weighted in 256ths,
// rounded once: (sum of texel * weight + 2^15) / 2^16.
void GatherLinear(uint8_t* __restrict row, const SoftwareRaster::Source& s, TexelStep t, int n, const PixelRect& b) {
  const int xMax = b.x + b.w - 1, yMax = b.y + b.h - 1;
  // Texel centres sit at half a texel.
  t.u -= 1 << 15;
  t.v -= 1 << 15;
  // Where pixel i samples: its four texels and the weights of the right and lower ones.
  struct Sample {
    const uint8_t *p00, *p10, *p01, *p11;
    unsigned fx, fy;
  };
  auto sample = [&](int i) {
    const int32_t u = t.u + t.du * i, v = t.v + t.dv * i;
    const int32_t xf = u >> 16, yf = v >> 16;
    const int x0 = std::clamp(xf, b.x, xMax), x1 = std::clamp(xf + 1, b.x, xMax);
    const int y0 = std::clamp(yf, b.y, yMax), y1 = std::clamp(yf + 1, b.y, yMax);
    const uint8_t* r0 = s.pixels + static_cast<ptrdiff_t>(y0) * s.pitch;
    const uint8_t* r1 = s.pixels + static_cast<ptrdiff_t>(y1) * s.pitch;
    return Sample{r0 + x0 * 4,
                  r0 + x1 * 4,
                  r1 + x0 * 4,
                  r1 + x1 * 4,
                  (static_cast<uint32_t>(u) >> 8) & 255,
                  (static_cast<uint32_t>(v) >> 8) & 255};
  };
  int i = 0;
#if defined(__SSE2__)
  // Two pixels at a time in 16-bit lanes: across first (a texel times a weight of at most 256, and the
  // pair's sum, stay below 2^16), then down in 32 bits; the sum is the same as weighting each texel.
  const __m128i zero = _mm_setzero_si128(), whole = _mm_set1_epi16(256), half = _mm_set1_epi32(1 << 15);
  auto texels = [&](const uint8_t* first, const uint8_t* second) {
    int a, c;
    std::memcpy(&a, first, 4);
    std::memcpy(&c, second, 4);
    return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(c)), zero);
  };
  // wide * w as 32-bit lanes: the first pixel's four, then the second's.
  auto times = [](__m128i wide, __m128i w, __m128i& first, __m128i& second) {
    const __m128i lo = _mm_mullo_epi16(wide, w), hi = _mm_mulhi_epu16(wide, w);
    first = _mm_unpacklo_epi16(lo, hi);
    second = _mm_unpackhi_epi16(lo, hi);
  };
  // Two pixels: their texels (top left, top right, bottom left, bottom right, each pixel's pair side by
  // side), and fx and fy of each over its four lanes.
  auto mix = [&](const uint8_t* const p[8], __m128i fx, __m128i fy, uint8_t* out) {
    const __m128i gx = _mm_sub_epi16(whole, fx), gy = _mm_sub_epi16(whole, fy);
    const __m128i top = _mm_add_epi16(_mm_mullo_epi16(texels(p[0], p[1]), gx), _mm_mullo_epi16(texels(p[2], p[3]), fx));
    const __m128i bottom =
        _mm_add_epi16(_mm_mullo_epi16(texels(p[4], p[5]), gx), _mm_mullo_epi16(texels(p[6], p[7]), fx));
    __m128i t0, t1, b0, b1;
    times(top, gy, t0, t1);
    times(bottom, fy, b0, b1);
    const __m128i first = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(t0, b0), half), 16);
    const __m128i second = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(t1, b1), half), 16);
    const __m128i packed = _mm_packs_epi32(first, second);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(packed, packed));
  };
  // Four pixels at a time, their texel coordinates stepped, clamped and turned into offsets in 16-bit
  // lanes (x then y; a row's offset as y * pitch + x through one multiply-add), while they fit.
  const int pitch = s.pitch / 4;
  if (std::abs(pitch) <= 32767 && xMax <= 32767 && yMax <= 32767) {
    const auto* base = s.pixels;
    const __m128i lo = _mm_setr_epi16(static_cast<short>(b.x), static_cast<short>(b.x), static_cast<short>(b.x),
                                      static_cast<short>(b.x), static_cast<short>(b.y), static_cast<short>(b.y),
                                      static_cast<short>(b.y), static_cast<short>(b.y));
    const __m128i hi = _mm_setr_epi16(static_cast<short>(xMax), static_cast<short>(xMax), static_cast<short>(xMax),
                                      static_cast<short>(xMax), static_cast<short>(yMax), static_cast<short>(yMax),
                                      static_cast<short>(yMax), static_cast<short>(yMax));
    const __m128i rowStep = _mm_set1_epi32(1 | pitch << 16), one = _mm_set1_epi16(1), frac = _mm_set1_epi32(255);
    __m128i u = _mm_setr_epi32(t.u, t.u + t.du, t.u + 2 * t.du, t.u + 3 * t.du);
    __m128i v = _mm_setr_epi32(t.v, t.v + t.dv, t.v + 2 * t.dv, t.v + 3 * t.dv);
    const __m128i du = _mm_set1_epi32(4 * t.du), dv = _mm_set1_epi32(4 * t.dv);
    // x0 x1 x2 x3 from xs and y0 y1 y2 y3 from the upper half of ys, as texel offsets.
    auto offsets = [&](__m128i xs, __m128i ys) {
      return _mm_madd_epi16(_mm_unpacklo_epi16(xs, _mm_srli_si128(ys, 8)), rowStep);
    };
    alignas(16) int32_t at[16];
    for (; i + 4 <= n; i += 4) {
      const __m128i xy = _mm_packs_epi32(_mm_srai_epi32(u, 16), _mm_srai_epi32(v, 16));
      const __m128i near = _mm_min_epi16(_mm_max_epi16(xy, lo), hi);
      const __m128i far = _mm_min_epi16(_mm_max_epi16(_mm_adds_epi16(xy, one), lo), hi);
      _mm_store_si128(reinterpret_cast<__m128i*>(at), offsets(near, near));
      _mm_store_si128(reinterpret_cast<__m128i*>(at + 4), offsets(far, near));
      _mm_store_si128(reinterpret_cast<__m128i*>(at + 8), offsets(near, far));
      _mm_store_si128(reinterpret_cast<__m128i*>(at + 12), offsets(far, far));
      const __m128i f =
          _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(u, 8), frac), _mm_and_si128(_mm_srli_epi32(v, 8), frac));
      const __m128i fx = _mm_unpacklo_epi16(f, f), fy = _mm_unpackhi_epi16(f, f);
      for (int h = 0; h < 2; ++h) {
        const int k = h * 2;
        const uint8_t* const p[8] = {base + at[k] * 4,      base + at[k + 1] * 4, base + at[4 + k] * 4,
                                     base + at[5 + k] * 4,  base + at[8 + k] * 4, base + at[9 + k] * 4,
                                     base + at[12 + k] * 4, base + at[13 + k] * 4};
        mix(p, h ? _mm_unpackhi_epi32(fx, fx) : _mm_unpacklo_epi32(fx, fx),
            h ? _mm_unpackhi_epi32(fy, fy) : _mm_unpacklo_epi32(fy, fy), row + (i + k) * 4);
      }
      u = _mm_add_epi32(u, du);
      v = _mm_add_epi32(v, dv);
    }
  }
  for (; i + 2 <= n; i += 2) {
    const Sample a = sample(i), c = sample(i + 1);
    // fx of each pixel over its four lanes, then fy.
    __m128i f = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a.fx | c.fx << 16)),
                                   _mm_cvtsi32_si128(static_cast<int>(a.fy | c.fy << 16)));
    f = _mm_unpacklo_epi16(f, f);
    const uint8_t* const p[8] = {a.p00, c.p00, a.p10, c.p10, a.p01, c.p01, a.p11, c.p11};
    mix(p, _mm_unpacklo_epi32(f, f), _mm_unpackhi_epi32(f, f), row + i * 4);
  }
#endif
  for (; i < n; ++i) {
    const Sample a = sample(i);
    const unsigned w00 = (256 - a.fx) * (256 - a.fy), w10 = a.fx * (256 - a.fy), w01 = (256 - a.fx) * a.fy,
                   w11 = a.fx * a.fy;
    uint8_t* o = row + i * 4;
    for (int k = 0; k < 4; ++k)
      o[k] =
          static_cast<uint8_t>((a.p00[k] * w00 + a.p10[k] * w10 + a.p01[k] * w01 + a.p11[k] * w11 + (1u << 15)) >> 16);
  }
}

// The reference: one texel at a time from floating-point coordinates.
void SamplePlain(uint8_t* o, const SoftwareRaster::Source& s, double u, double v, const PixelRect& b, bool linear) {
  auto at = [&](int x, int y) {
    x = std::clamp(x, b.x, b.x + b.w - 1);
    y = std::clamp(y, b.y, b.y + b.h - 1);
    return s.pixels + static_cast<ptrdiff_t>(y) * s.pitch + x * 4;
  };
  if (!linear) {
    std::memcpy(o, at(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v))), 4);
    return;
  }
  u -= 0.5;
  v -= 0.5;
  const int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
  const double fx = u - x, fy = v - y;
  const uint8_t *p00 = at(x, y), *p10 = at(x + 1, y), *p01 = at(x, y + 1), *p11 = at(x + 1, y + 1);
  for (int k = 0; k < 4; ++k) {
    const double c = p00[k] * (1 - fx) * (1 - fy) + p10[k] * fx * (1 - fy) + p01[k] * (1 - fx) * fy + p11[k] * fx * fy;
    o[k] = static_cast<uint8_t>(std::clamp(std::lround(c), 0L, 255L));
  }
}

}  // namespace

void SoftwareRaster::BlitTurned(const Source& source, const Corner at[3], const Corner texel[3], Color32 modulate,
                                bool blend, bool linear) {
  if (!_target.pixels || !source.pixels) return;
  // Target to picture: p = at[0] + s * (at[1] - at[0]) + t * (at[2] - at[0]) for s and t in [0, 1).
  const double ex = at[1].x - at[0].x, ey = at[1].y - at[0].y, fx = at[2].x - at[0].x, fy = at[2].y - at[0].y;
  const double det = ex * fy - ey * fx;
  if (std::abs(det) < 1e-6) return;
  // s and t at a target point, as a + b * x + c * y.
  const double sa = (-at[0].x * fy + at[0].y * fx) / det, sb = fy / det, sc = -fx / det;
  const double ta = (at[0].x * ey - at[0].y * ex) / det, tb = -ey / det, tc = ex / det;
  // Texel coordinates from s and t.
  const double u0 = texel[0].x, du_s = texel[1].x - u0, du_t = texel[2].x - u0;
  const double v0 = texel[0].y, dv_s = texel[1].y - v0, dv_t = texel[2].y - v0;
  // The texels the corners span (the far corner included), inside the picture.
  PixelRect span;
  {
    const double us[4] = {u0, u0 + du_s, u0 + du_t, u0 + du_s + du_t};
    const double vs[4] = {v0, v0 + dv_s, v0 + dv_t, v0 + dv_s + dv_t};
    const double ulo = *std::min_element(us, us + 4), uhi = *std::max_element(us, us + 4);
    const double vlo = *std::min_element(vs, vs + 4), vhi = *std::max_element(vs, vs + 4);
    const int x0 = static_cast<int>(std::floor(ulo + 1e-3)), y0 = static_cast<int>(std::floor(vlo + 1e-3));
    const int x1 = static_cast<int>(std::ceil(uhi - 1e-3)), y1 = static_cast<int>(std::ceil(vhi - 1e-3));
    span = PixelRect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)}.Intersect({0, 0, source.width, source.height});
    if (span.Empty()) return;
  }
  // The target rows and columns the parallelogram can touch, inside the clip.
  double bx0 = at[0].x, bx1 = at[0].x, by0 = at[0].y, by1 = at[0].y;
  for (double x : {at[1].x + 0.0, at[2].x + 0.0, at[1].x + fx}) bx0 = std::min(bx0, x), bx1 = std::max(bx1, x);
  for (double y : {at[1].y + 0.0, at[2].y + 0.0, at[1].y + fy}) by0 = std::min(by0, y), by1 = std::max(by1, y);
  const PixelRect box =
      PixelRect{static_cast<int>(std::floor(bx0)), static_cast<int>(std::floor(by0)),
                static_cast<int>(std::ceil(bx1) - std::floor(bx0)), static_cast<int>(std::ceil(by1) - std::floor(by0))}
          .Intersect(_clip);
  if (box.Empty()) return;

  const bool mod = modulate != Color32{255, 255, 255, 255};
  const bool swap = _target.layout == Layout::Bgra;
  uint8_t mm[4] = {modulate.r, modulate.g, modulate.b, modulate.a};
  if (swap) std::swap(mm[0], mm[2]);
  // The pixel centres x + 0.5 of row y with s and t in [0, 1): [first, first + n), and the texel
  // coordinates at the first and their step.
  struct RowSpan {
    int first = 0, n = 0;
    double u = 0, v = 0;
  };
  const double du = du_s * sb + du_t * tb, dv = dv_s * sb + dv_t * tb;
  auto rowSpan = [&](int y) {
    const double cy = y + 0.5;
    double lo = box.x + 0.5, hi = box.x + box.w + 0.5;
    auto keep = [&](double a, double b) {  // a + b * x in [0, 1)
      if (std::abs(b) < 1e-12) {
        if (a < 0 || a >= 1) hi = lo;
        return;
      }
      double from = -a / b, to = (1 - a) / b;
      if (b < 0) std::swap(from, to);
      lo = std::max(lo, from);
      hi = std::min(hi, to);
    };
    keep(sa + sc * cy, sb);
    keep(ta + tc * cy, tb);
    RowSpan r;
    r.first = std::max(box.x, static_cast<int>(std::ceil(lo - 0.5)));
    r.n = std::min(box.x + box.w, static_cast<int>(std::ceil(hi - 0.5))) - r.first;
    const double cx = r.first + 0.5;
    const double s = sa + sb * cx + sc * cy, t = ta + tb * cx + tc * cy;
    r.u = u0 + du_s * s + du_t * t;
    r.v = v0 + dv_s * s + dv_t * t;
    return r;
  };
  // The sampled texels of one row, in the target's channel order.
  auto sampleRow = [&](uint8_t* out, const RowSpan& r) {
    if (_plain) {
      for (int i = 0; i < r.n; ++i) SamplePlain(out + i * 4, source, r.u + du * i, r.v + dv * i, span, linear);
    } else {
      constexpr double ONE = 65536.0;
      const TexelStep step{static_cast<int32_t>(std::lround(r.u * ONE)), static_cast<int32_t>(std::lround(r.v * ONE)),
                           static_cast<int32_t>(std::lround(du * ONE)), static_cast<int32_t>(std::lround(dv * ONE))};
      if (linear)
        GatherLinear(out, source, step, r.n, span);
      else
        GatherNearest(out, source, step, r.n, span);
    }
    if (swap) SwapRedBlue(out, r.n);
  };

  // A picture turned the same way in the same place (a parked car, a tilted sign) is sampled once and
  // kept, as stretched pictures are: later frames only lay it over. Tint and blending stay per frame.
  const uint8_t* kept = nullptr;
  if (_cache && source.serial && !_plain) {
    uint64_t shape = 0x9e3779b97f4a7c15ull;
    auto mix = [&](double d) {
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      shape = (shape ^ bits) * 0x100000001b3ull;
      shape ^= shape >> 29;
    };
    for (int i = 0; i < 3; ++i) mix(at[i].x), mix(at[i].y), mix(texel[i].x), mix(texel[i].y);
    mix(span.x), mix(span.y), mix(span.w), mix(span.h);
    StretchCache::Key key{source.serial,
                          source.version,
                          box.x,
                          box.y,
                          box.w,
                          box.h,
                          box.w,
                          box.h,
                          linear,
                          0,
                          static_cast<uint8_t>(swap ? 4 : 3),
                          shape | 1};
    kept = _cache->Get(key, [&](uint8_t* pixels) {
      for (int y = box.y; y < box.y + box.h; ++y) {
        const RowSpan r = rowSpan(y);
        if (r.n > 0) sampleRow(pixels + (static_cast<size_t>(y - box.y) * box.w + (r.first - box.x)) * 4, r);
        _sampled += r.n;
      }
    });
  }
  uint8_t* row = Scratch(t_row, box.w);
  for (int y = box.y; y < box.y + box.h; ++y) {
    const RowSpan r = rowSpan(y);
    if (r.n <= 0) continue;
    const uint8_t* line = row;
    if (kept) {
      line = kept + (static_cast<size_t>(y - box.y) * box.w + (r.first - box.x)) * 4;
    } else {
      sampleRow(row, r);
      _sampled += r.n;
    }
    RunRow(Pixel(r.first, y), line, r.n, mm, mod, blend, _plain);
  }
}

}  // namespace engine
