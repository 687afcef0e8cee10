#!/usr/bin/env python3
"""Writes the generated seed inputs of the fuzz corpora (fuzz/corpus/...).

Small BMPs of every pixel format the decoder reads, headers that claim huge
sizes (the memory-bound inputs), small skins built from those BMPs, skins with
one structural fault each for the check, and PNGs the PNG suite does not
hold. The bmpsuite selection in corpus/decode is copied, not generated. Run
from any folder; rewrites only files named gen_* and huge_*.
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"


def bmp(width, height, bpp, compression=0, header=40, colours=None, rows=None,
        masks=None, pixel_offset=None, file_size=None, image_size=None, planes=1):
    """A BMP with the given fields; rows default to a simple pattern."""
    if colours is None:
        colours = (1 << bpp) if bpp <= 8 else 0
    stride = (bpp * abs(width) + 31) // 32 * 4
    if rows is None:
        rows = bytes((i * 7 + 3) & 0xFF for i in range(stride * abs(height)))
    if header == 12:
        info = struct.pack("<IHHHH", 12, width & 0xFFFF, height & 0xFFFF, planes, bpp)
        table = b"".join(bytes((i * 40 & 0xFF, i * 80 & 0xFF, 255 - i & 0xFF)) for i in range(colours))
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, planes, bpp, compression,
                           len(rows) if image_size is None else image_size, 2835, 2835, colours, 0)
        if masks is not None and header >= 52:
            info += struct.pack("<III", *masks[:3]) + (struct.pack("<I", masks[3]) if header >= 56 else b"")
            info += bytes(header - len(info))
            masks_after = b""
        else:
            info += bytes(header - len(info))
            masks_after = struct.pack("<III", *masks[:3]) if masks is not None else b""
        info += masks_after
        table = b"".join(bytes((i * 40 & 0xFF, i * 80 & 0xFF, 255 - i & 0xFF, 0)) for i in range(colours))
    offset = 14 + len(info) + len(table) if pixel_offset is None else pixel_offset
    body = info + table + rows
    size = 14 + len(body) if file_size is None else file_size
    return b"BM" + struct.pack("<IHHI", size & 0xFFFFFFFF, 0, 0, offset & 0xFFFFFFFF) + body


def rle8_rows():
    # two runs, an absolute run, end of line, a delta, end of bitmap
    return bytes([3, 1, 2, 5, 0, 3, 7, 8, 9, 0, 0, 0, 0, 2, 1, 1, 4, 2, 0, 1])


def rle4_rows():
    return bytes([4, 0x12, 0, 4, 0x34, 0x56, 0, 0, 3, 0xAB, 0, 1])


def generated_bmps():
    return {
        "gen_1bpp_9x3.bmp": bmp(9, 3, 1),
        "gen_4bpp_5x2.bmp": bmp(5, 2, 4),
        "gen_8bpp_4x2_topdown.bmp": bmp(4, -2, 8),
        "gen_16bpp_3x3.bmp": bmp(3, 3, 16),
        "gen_16bpp_565_bitfields.bmp": bmp(3, 2, 16, compression=3, masks=(0xF800, 0x07E0, 0x001F)),
        "gen_16bpp_v4_header.bmp": bmp(2, 2, 16, compression=3, header=108, masks=(0x7C00, 0x03E0, 0x001F, 0x8000)),
        "gen_24bpp_3x2.bmp": bmp(3, 2, 24),
        "gen_24bpp_core_header.bmp": bmp(3, 2, 24, header=12),
        "gen_32bpp_2x2.bmp": bmp(2, 2, 32),
        "gen_32bpp_bitfields_56.bmp": bmp(2, 2, 32, compression=3, header=56,
                                          masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
        "gen_32bpp_v5_header.bmp": bmp(2, 3, 32, header=124),
        "gen_rle8_4x3.bmp": bmp(4, 3, 8, compression=1, rows=rle8_rows()),
        "gen_rle4_6x2.bmp": bmp(6, 2, 4, compression=2, rows=rle4_rows()),
        "gen_pixel_offset_past_table.bmp": bmp(2, 2, 24, pixel_offset=14 + 40 + 8, rows=bytes(8) + bytes(range(16))),
        "gen_rows_short.bmp": bmp(4, 4, 24, rows=bytes(20)),
    }


def huge_claims():
    """Headers that claim sizes far beyond their bytes: none may drive an allocation."""
    return {
        "huge_width_height_32bpp.bmp": bmp(0x7FFFFFFF, 0x7FFFFFFF, 32, rows=bytes(16)),
        "huge_negative_height.bmp": bmp(16, -0x7FFFFFFF, 24, rows=bytes(16)),
        "huge_negative_width.bmp": bmp(-0x7FFFFFFF, 2, 8, rows=bytes(16)),
        "huge_rle8_65535_square.bmp": bmp(65535, 65535, 8, compression=1, rows=rle8_rows()),
        "huge_rle8_8192_square.bmp": bmp(8192, 8192, 8, compression=1, rows=rle8_rows()),
        "huge_rle4_at_limit.bmp": bmp(8192, 8191, 4, compression=2, rows=rle4_rows()),
        "huge_colours_used.bmp": bmp(2, 2, 8, colours=0, rows=bytes(8))[:46] + struct.pack("<I", 0xFFFFFFFF)
        + bmp(2, 2, 8, colours=0, rows=bytes(8))[50:],
        "huge_pixel_offset.bmp": bmp(2, 2, 24, pixel_offset=0xFFFFFFF0),
        "huge_file_and_image_size.bmp": bmp(2, 2, 24, file_size=0xFFFFFFFF, image_size=0xFFFFFFFF),
        "huge_header_size.bmp": bmp(2, 2, 24)[:14] + struct.pack("<I", 0xFFFFFFFF) + bmp(2, 2, 24)[18:],
        "huge_bits_per_pixel.bmp": bmp(4, 4, 0xFFFF, colours=0, rows=bytes(16)),
    }


def skin(bmps, objects=1, padding=0, data_start=None, picture_count=None, offsets=None, lengths=None,
         trailing=b""):
    """A skin: header, object directory, picture directory, records in order."""
    directory_end = 44 + 20 * objects + 20 * len(bmps)
    start = directory_end + padding if data_start is None else data_start
    records, positions = b"", []
    for i, (width, height, image) in enumerate(bmps):
        positions.append(len(records))
        length = 4 + len(image) if lengths is None or lengths[i] is None else lengths[i]
        records += b"RC\x01" + struct.pack("<IHH", length & 0xFFFFFFFF, width, height) + image
    if offsets is not None:
        positions = offsets
    count = len(bmps) if picture_count is None else picture_count
    header = bytes(range(18)) + struct.pack("<HIIIH", count, 0x5A0B0C0D, start & 0xFFFFFFFF, 0x11223344, objects)
    header += bytes(10)
    objs = b"".join(bytes([0xA0 + i]) * 20 for i in range(objects))
    directory = b"".join(bytes([(0x10 + i) & 0xFF] * 16) + struct.pack("<I", p & 0xFFFFFFFF) for i, p in enumerate(positions))
    head = header + objs + directory
    head += bytes(max(0, directory_end + padding - len(head)))
    return head + records + trailing


def normalise_cases():
    """Where normalisation's own rules bite: offsets at or inside the headers, stride 0, trailing bytes."""
    plain = bmp(3, 2, 24)
    return {
        "gen_pixel_offset_14.bmp": bmp(3, 2, 24, pixel_offset=14),
        "gen_pixel_offset_20.bmp": bmp(3, 2, 24, pixel_offset=20),
        "gen_width_0.bmp": bmp(0, 5, 24, rows=b""),
        "gen_bits_0.bmp": bmp(3, 2, 0, colours=0, rows=b""),
        "gen_trailing_bytes.bmp": plain + b"trailing",
        "gen_rle8_short_rows.bmp": bmp(16, 16, 8, compression=1, rows=rle8_rows()),
    }


def generated_skins():
    b = generated_bmps()
    three = [(3, 2, b["gen_24bpp_3x2.bmp"]), (4, 2, b["gen_8bpp_4x2_topdown.bmp"].replace(b"\xfe\xff\xff\xff", b"\x02\x00\x00\x00", 1)),
             (9, 3, b["gen_1bpp_9x3.bmp"])]
    formats = [(w, h, b[name]) for name, (w, h) in {
        "gen_4bpp_5x2.bmp": (5, 2), "gen_16bpp_565_bitfields.bmp": (3, 2), "gen_32bpp_bitfields_56.bmp": (2, 2),
        "gen_rle8_4x3.bmp": (4, 3), "gen_rle4_6x2.bmp": (6, 2), "gen_32bpp_v5_header.bmp": (2, 3)}.items()]
    return {
        "gen_skin_three_pictures.gcf": skin(three),
        "gen_skin_formats.gcf": skin(formats, objects=3, padding=16),
        "gen_skin_no_pictures.gcf": skin([], objects=2),
        "gen_skin_shared_record.gcf": skin(three[:2], offsets=[0, 0]),
        "gen_skin_trailing_bytes.gcf": skin(three, trailing=b"tail"),
        "gen_skin_record_fields_disagree.gcf": skin([(640, 480, b["gen_24bpp_3x2.bmp"])]),
        "gen_skin_trailing_pixels.gcf": skin([(3, 2, b["gen_24bpp_3x2.bmp"] + b"extra bytes")]),
        "huge_skin_record_length.gcf": skin(three[:1], lengths=[0xFFFFFFF0]),
        "huge_skin_record_length_below_4.gcf": skin(three[:1], lengths=[2]),
        "huge_skin_record_offset.gcf": skin(three[:1], offsets=[0xFFFFFF00]),
        "huge_skin_data_start.gcf": skin(three[:1], data_start=0xFFFFFFF0),
        "huge_skin_picture_count_4096.gcf": skin(three[:1], picture_count=4096),
        "huge_skin_picture_count_65535.gcf": skin(three[:1], picture_count=65535),
        "huge_skin_object_count_65535.gcf": skin(three[:1], objects=1)[:32] + struct.pack("<H", 65535)
        + skin(three[:1], objects=1)[34:],
        "huge_skin_overlapping_records.gcf": overlapping_records(),
        "huge_skin_claims_8192_square.gcf": skin([(8192, 8192, b["gen_rle8_4x3.bmp"])]),
    }


def overlapping_records(size=65536, spacing=128):
    """Records every `spacing` bytes, each a valid BMP running to the end of the
    file: the pixel rows of one hold the headers of the next. Every record is
    distinct, so a loader that copies each holds about size^2 / (2 * spacing) bytes."""
    out = bytearray(size)  # the directory and every record fit inside
    count = 512
    data_start = 44 + 20 * count
    header = bytes(18) + struct.pack("<HIIIH", count, 0, data_start, 0, 0) + bytes(10)
    positions = list(range(0, size - data_start - 128, spacing))[:count]
    directory = b"".join(bytes(16) + struct.pack("<I", p) for p in positions)
    directory += (bytes(16) + struct.pack("<I", 0)) * (count - len(positions))
    out[0:len(header + directory)] = header + directory
    for p in positions:
        at = data_start + p
        rest = size - at - 11
        height = (rest - 54) // 4
        image = bmp(1, height, 24, rows=b"")[:54]
        out[at:at + 11] = b"RC\x01" + struct.pack("<IHH", 4 + rest, 1, height & 0xFFFF)
        out[at + 11:at + 11 + 54] = image
    return bytes(out)


def verify_cases():
    """One structural fault per skin, where the check has its own rules."""
    b = generated_bmps()
    plain = b["gen_24bpp_3x2.bmp"]
    one = [(3, 2, plain)]
    bad_file_size = plain[:2] + struct.pack("<I", len(plain) + 9) + plain[6:]
    bad_image_size = plain[:34] + struct.pack("<I", 7) + plain[38:]
    top_down = bmp(3, -2, 24)
    rows_short = bmp(3, 2, 24)[:-5]
    not_bmp = b"XX" + plain[2:]
    return {
        "gen_verify_file_size_field.gcf": skin([(3, 2, bad_file_size)]),
        "gen_verify_image_size_field.gcf": skin([(3, 2, bad_image_size)]),
        "gen_verify_top_down_rows.gcf": skin([(3, 2, top_down)]),
        "gen_verify_rows_short.gcf": skin([(3, 2, rows_short)]),
        "gen_verify_rle_short.gcf": skin([(16, 16, bmp(16, 16, 8, compression=1, rows=rle8_rows()))]),
        "gen_verify_not_decodable.gcf": skin([(3, 2, not_bmp)]),
        "gen_verify_record_before_data_start.gcf": skin(one, padding=32, offsets=[0xFFFFFFF0]),
        "gen_verify_directory_past_data_start.gcf": skin(one, data_start=50),
        "gen_verify_record_past_end.gcf": skin(one)[:-3],
        "gen_verify_truncated_header.gcf": skin(one)[:40],
        "gen_verify_empty_record.gcf": skin([(0, 0, b"")]),
    }


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour, rows=None, interlace=0, chunks=(), idat=None):
    """A PNG with filter-0 rows; rows default to a pattern of the right length."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = (width * channels * depth + 7) // 8
    if rows is None and idat is None:
        rows = b"".join(b"\0" + bytes((x * 13 + y * 7) & 0xFF for x in range(stride)) for y in range(height))
    ihdr = struct.pack(">IIBBBBB", width & 0xFFFFFFFF, height & 0xFFFFFFFF, depth, colour, 0, 0, interlace)
    body = b"".join(png_chunk(k, d) for k, d in chunks)
    data = zlib.compress(rows) if idat is None else idat
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + body + png_chunk(b"IDAT", data)
            + png_chunk(b"IEND", b""))


def png_cases():
    """Alpha edge cases, and headers that claim sizes far beyond their bytes.
    None at the decoder's limit (8192 x 8192 RGBA): it would spend every run
    of the seeds zeroing 256 MiB."""
    palette = bytes(range(48))
    return {
        "gen_palette_trns_shorter_than_palette.png": png(4, 2, 8, 3, chunks=((b"PLTE", palette), (b"tRNS", b"\x00\x80")),
                                                         rows=b"\0\0\1\2\3" * 2),
        "gen_palette_trns_opaque.png": png(4, 2, 8, 3, chunks=((b"PLTE", palette), (b"tRNS", b"\xff" * 16)),
                                           rows=b"\0\0\1\2\3" * 2),
        "gen_grey16_trns.png": png(3, 2, 16, 0, chunks=((b"tRNS", b"\x12\x34"),),
                                   rows=b"\0\x12\x34\x12\x35\x00\x00" * 2),
        "gen_rgba_opaque.png": png(2, 2, 8, 6, rows=b"\0" + b"\x10\x20\x30\xff" * 2 + b"\0" + b"\x40\x50\x60\xff" * 2),
        "gen_rgb_interlaced_1x9.png": png(1, 9, 8, 2, interlace=1,
                                          rows=b"".join(b"\0" + bytes((y, 2 * y, 3 * y)) for y in range(9))),
        "huge_png_16384_square.png": png(16384, 16384, 8, 6, idat=zlib.compress(b"\0" * 64)),
        # Within the limit: 64 MiB are allocated before the data runs out.
        "huge_png_claims_64mib.png": png(4096, 4096, 8, 6, idat=zlib.compress(b"\0" * 64)),
        "huge_png_width_max.png": png(0xFFFFFFFF, 1, 1, 0, idat=zlib.compress(b"\0" * 64)),
        "huge_png_chunk_length.png": png(2, 2, 8, 2)[:33] + struct.pack(">I", 0x7FFFFFFF) + b"tEXt" + bytes(16),
    }


def main():
    for folder, files in (("decode", {**generated_bmps(), **huge_claims()}),
                          ("normalise", normalise_cases()),
                          ("load_skin", generated_skins()),
                          ("verify", verify_cases()),
                          ("decode_png", png_cases())):
        target = CORPUS / folder
        target.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (target / name).write_bytes(data)


if __name__ == "__main__":
    main()
