// The dithering colour quantiser: an octree of 15-bit colour cells reduced through a heap, then a
// serpentine error-diffusing mapping through a lazily filled nearest-colour cache.
#include "Dl1Quant.h"

#include <new>
#include <memory>
#include <string.h>

namespace
{

// Level L holds 8^L nodes, so level 5 has 32768, one per 15-bit cell, and the tree has 1 + 8 + 64
// + 512 + 4096 + 32768 = 37449 nodes.
const int kLevels = 6;         // root, then five levels of eight children each
const int kLeafLevel = kLevels - 1;
const int kCells = 32768;      // 15-bit colour cells, the leaves
const int kErrorClamp = 20;    // largest error a pixel passes on, per channel
// Larger than any squared distance Lookup can meet: centres run from 4 to 252, so the worst case
// is 3 * 252 * 252 = 190512, and the first palette entry always replaces the bound.
const int kSearchBound = 200000;

struct QuantNode
{
    // 64-bit sums: a 12000 x 11500 page of one colour overflows 32 bits.
    ULONGLONG sum[3];
    DWORD count;   // pixels whose colour this node stands for
    DWORD subtree; // pixels below this node, fixed when the tree is built
    BYTE mask;     // children still present
    BYTE palIndex;
};

struct HeapEntry
{
    BYTE level;
    WORD index;
};

class Quantiser
{
public:
    BOOL Init()
    {
        int total = 0;
        for (int level = 0, n = 1; level < kLevels; level++, n *= 8)
            total += n;
        // Value-initialised, so every sum, count, subtree and mask starts at zero, which Histogram
        // and BuildTree need because they only add to them.
        m_nodes.reset(new (std::nothrow) QuantNode[total]());
        // The heap is 1-based, so it has one more slot than there are leaves.
        m_heap.reset(new (std::nothrow) HeapEntry[kCells + 1]);
        if (!m_nodes || !m_heap)
            return FALSE;
        QuantNode* p = m_nodes.get();
        for (int level = 0, n = 1; level < kLevels; level++, n *= 8)
        {
            m_levels[level] = p;
            p += n;
        }
        // Bit b (7 down to 3) of channel ch goes to cell bit 3 * (b - 3) + 2 - ch.
        for (int v = 0; v < 256; v++)
        {
            for (int ch = 0; ch < 3; ch++)
            {
                int cell = 0;
                for (int b = 7; b >= 3; b--)
                    if (v & (1 << b))
                        cell |= 1 << (3 * (b - 3) + 2 - ch);
                // Example: 255 in channel 0 sets cell bits 14, 11, 8, 5 and 2. The top three bits
                // of a cell are its first child index and the next three its second, so a node's
                // parent is its index shifted right by three.
                m_spread[ch][v] = (WORD)cell;
            }
        }
        return TRUE;
    }

    void Histogram(const BYTE* pIn, size_t nPixels)
    {
        for (size_t i = 0; i < nPixels; i++, pIn += 3)
        {
            // The three spread values never share a bit, so OR-ing them gives the leaf's cell; the
            // low three bits of each channel are dropped.
            QuantNode& leaf = m_levels[kLeafLevel][m_spread[0][pIn[0]] | m_spread[1][pIn[1]] | m_spread[2][pIn[2]]];
            leaf.sum[0] += pIn[0];
            leaf.sum[1] += pIn[1];
            leaf.sum[2] += pIn[2];
            leaf.count++;
        }
    }

    void BuildTree()
    {
        m_nHeap = 0;
        for (int cell = 0; cell < kCells; cell++)
        {
            QuantNode& leaf = m_levels[kLeafLevel][cell];
            if (leaf.count == 0)
                continue;
            m_nHeap++;
            m_heap[m_nHeap].level = (BYTE)kLeafLevel;
            m_heap[m_nHeap].index = (WORD)cell;
            leaf.subtree = leaf.count;
            int index = cell;
            for (int level = kLeafLevel - 1; level >= 0; level--)
            {
                QuantNode& parent = m_levels[level][index >> 3];
                // Every ancestor gains the leaf's pixels and sets the bit of the child on the
                // path, so mask lists exactly the children holding pixels.
                parent.subtree += leaf.count;
                parent.mask |= (BYTE)(1 << (index & 7));
                index >>= 3;
            }
        }
        // Sinking each slot from the last down to the first turns the array into a min-heap on
        // Key.
        for (int i = m_nHeap; i >= 1; i--)
            DownHeap(i);
    }

    // Merges the least populated colour into its parent until nColors remain.
    void Reduce(int nColors)
    {
        while (m_nHeap > nColors)
        {
            HeapEntry top = m_heap[1];
            // With the root on top there is no parent to merge into, so reduction stops and more
            // colours than asked may remain.
            if (top.level == 0)
                break;
            QuantNode& child = Node(top);
            HeapEntry up = {(BYTE)(top.level - 1), (WORD)(top.index >> 3)};
            QuantNode& parent = Node(up);
            // A parent that already has a count is already in the heap, so the child's slot is
            // dropped and the heap shrinks by one. Otherwise the parent takes the slot, and the
            // number of colours stays the same until a later round.
            if (parent.count > 0)
                m_heap[1] = m_heap[m_nHeap--];
            else
                m_heap[1] = up;
            // Example: leaves of 5 and 7 pixels under one empty parent. First the 5 is replaced by
            // the parent. Then the 7 finds the parent's count of 5 and is removed, which leaves
            // one colour of 12 pixels.
            parent.count += child.count;
            for (int ch = 0; ch < 3; ch++)
            {
                parent.sum[ch] += child.sum[ch];
                child.sum[ch] = 0;
            }
            child.count = 0;
            parent.mask &= (BYTE)~(1 << (top.index & 7));
            // The new entry at the top may be larger than a child, so it sinks; keys are the
            // subtree totals fixed at build time, not the grown counts.
            DownHeap(1);
        }
    }

    void MakePalette()
    {
        m_nPalette = 0;
        Visit(0, 0);
    }

    BOOL Map(const BYTE* pIn, BYTE* pOut, int width, int height, BOOL bDither)
    {
        // -1 marks a cell not yet searched; Lookup fills it with a palette index on first use.
        std::unique_ptr<short[]> cache(new (std::nothrow) short[kCells]);
        if (!cache)
            return FALSE;
        for (int i = 0; i < kCells; i++)
            cache[i] = -1;
        if (!bDither)
        {
            size_t n = (size_t)width * height;
            for (size_t i = 0; i < n; i++, pIn += 3)
                pOut[i] = Lookup(cache.get(), pIn[0], pIn[1], pIn[2]);
            return TRUE;
        }
        // Two rows of error entries, each with a spare pixel at both ends so that k + 1 and k + 2
        // stay inside; the rows swap roles by row parity.
        size_t rowEntries = (size_t)(width + 2) * 3;
        std::unique_ptr<short[]> rows(new (std::nothrow) short[rowEntries * 2]());
        if (!rows)
            return FALSE;
        for (int j = 0; j < height; j++)
        {
            short* pRead = rows.get() + (j & 1) * rowEntries;
            short* pWrite = rows.get() + ((j + 1) & 1) * rowEntries;
            const BYTE* pRow = pIn + (size_t)j * width * 3;
            BYTE* pOutRow = pOut + (size_t)j * width;
            for (int k = 0; k < width; k++)
            {
                // Even rows run left to right, odd rows right to left.
                int x = (j & 1) ? width - 1 - k : k;
                const BYTE* p = pRow + x * 3;
                int v[3];
                for (int ch = 0; ch < 3; ch++)
                {
                    // The entry holds the error of the pixel above plus that of the previous pixel.
                    int c = p[ch] + (pRead[(k + 1) * 3 + ch] >> 1);
                    // The sum is halved, which averages the two errors: +10 from above and +6 from
                    // before give 16, adding 8. The result is clamped to 0..255 before lookup.
                    v[ch] = c < 0 ? 0 : (c > 255 ? 255 : c);
                }
                BYTE index = Lookup(cache.get(), v[0], v[1], v[2]);
                pOutRow[x] = index;
                for (int ch = 0; ch < 3; ch++)
                {
                    int e = v[ch] - m_palette[ch][index];
                    e = e < -kErrorClamp ? -kErrorClamp : (e > kErrorClamp ? kErrorClamp : e);
                    // Stored mirrored for the next row's reversed scan. With width 4, k 0 (x 0)
                    // writes slot 4, and the next row reaches x 0 at k 3, reading slot 3 + 1 = 4.
                    pWrite[(width - k) * 3 + ch] = (short)e;
                    // Added to the slot that the next pixel of this row reads, on top of the error
                    // stored there from the row above.
                    pRead[(k + 2) * 3 + ch] = (short)(pRead[(k + 2) * 3 + ch] + e);
                }
            }
        }
        return TRUE;
    }

    int PaletteLength() const { return m_nPalette; }
    BYTE PaletteChannel(int ch, int i) const { return m_palette[ch][i]; }

private:
    QuantNode& Node(const HeapEntry& e) { return m_levels[e.level][e.index]; }
    // The root never sinks to the top, so a reduction always has a parent to merge into.
    DWORD Key(const HeapEntry& e) { return e.level == 0 ? 0xFFFFFFFF : Node(e).subtree; }

    void DownHeap(int i)
    {
        HeapEntry v = m_heap[i];
        DWORD key = Key(v);
        while (i <= m_nHeap / 2)
        {
            int j = 2 * i;
            if (j < m_nHeap && Key(m_heap[j]) > Key(m_heap[j + 1]))
                j++;
            if (key <= Key(m_heap[j]))
                break;
            m_heap[i] = m_heap[j];
            i = j;
        }
        m_heap[i] = v;
    }

    // Depth first, children 7 down to 0 before the node itself.
    void Visit(int level, int index)
    {
        QuantNode& node = m_levels[level][index];
        if (level < kLeafLevel)
        {
            for (int c = 7; c >= 0; c--)
                if (node.mask & (1 << c))
                    Visit(level + 1, index * 8 + c);
        }
        // Only nodes still holding pixels become colours, numbered in visit order and capped at
        // 256.
        if (node.count > 0 && m_nPalette < 256)
        {
            node.palIndex = (BYTE)m_nPalette;
            for (int ch = 0; ch < 3; ch++)
                m_palette[ch][m_nPalette] = (BYTE)((node.sum[ch] + node.count / 2) / node.count);
            m_nPalette++;
        }
    }

    // The palette entry nearest to the centre of the pixel's cell, searched once per cell.
    BYTE Lookup(short* cache, int c0, int c1, int c2)
    {
        // This key packs the top five bits of each channel with channel 0 highest; it is the
        // cache's own layout, not the tree's interleaved cell.
        int cell = ((c0 & 0xF8) << 7) | ((c1 & 0xF8) << 2) | (c2 >> 3);
        if (cache[cell] < 0)
        {
            // The search measures from the cell's centre, so every pixel in one cell maps to the
            // same index.
            int centre[3] = {(c0 & ~7) + 4, (c1 & ~7) + 4, (c2 & ~7) + 4};
            int best = kSearchBound, bestIndex = 0;
            for (int i = 0; i < m_nPalette; i++)
            {
                int dist = 0;
                for (int ch = 0; ch < 3; ch++)
                {
                    int d = centre[ch] - m_palette[ch][i];
                    dist += d * d;
                }
                // The test is strictly smaller, so on equal distance the lowest index wins.
                if (dist < best)
                {
                    best = dist;
                    bestIndex = i;
                }
            }
            cache[cell] = (short)bestIndex;
        }
        return (BYTE)cache[cell];
    }

    std::unique_ptr<QuantNode[]> m_nodes;
    QuantNode* m_levels[kLevels] = {};
    std::unique_ptr<HeapEntry[]> m_heap;
    int m_nHeap = 0;
    BYTE m_palette[3][256] = {};
    int m_nPalette = 0;
    WORD m_spread[3][256] = {};
};

} // namespace

BOOL dl1quant(const BYTE* pIn, BYTE* pOut, int width, int height, int nColors, BOOL bDither,
              BYTE palette[3][256], int* pnPaletteLen)
{
    if (!pIn || !pOut || !palette || width <= 0 || height <= 0 || nColors < 1 || nColors > 256)
        return FALSE;
    std::unique_ptr<Quantiser> q(new (std::nothrow) Quantiser);
    if (!q || !q->Init())
        return FALSE;
    q->Histogram(pIn, (size_t)width * height);
    q->BuildTree();
    q->Reduce(nColors);
    q->MakePalette();
    if (!q->Map(pIn, pOut, width, height, bDither))
        return FALSE;
    memset(palette[0], 0, 256);
    memset(palette[1], 0, 256);
    memset(palette[2], 0, 256);
    for (int i = 0; i < q->PaletteLength(); i++)
    {
        // The channels come out reversed: palette[0] holds channel 2 of the input pixels and
        // palette[2] holds channel 0; entries past the palette length stay zero.
        palette[0][i] = q->PaletteChannel(2, i);
        palette[1][i] = q->PaletteChannel(1, i);
        palette[2][i] = q->PaletteChannel(0, i);
    }
    if (pnPaletteLen)
        *pnPaletteLen = q->PaletteLength();
    return TRUE;
}
