"""Run-length encoding of 8-bit BMP files (BI_RLE8), the form the library
stores its pictures in: GDI decodes it (SetDIBits, StretchDIBits), so the
program needs no decoder of its own and imports no new DLL.

Every pixel is written (no "delta" jumps, which leave pixels undefined), so a
decoded picture is the original pixel for pixel. Rows are bottom-up, as in
the file; each ends with an end-of-line escape, the last with end-of-bitmap.

    encode_file(plain_bmp, rle_bmp)     returns (plain size, encoded size)
    decode_rows(rle_data, width, height) the pixel rows, for checking
"""
import struct

FILE_HEADER = struct.Struct("<2sIHHI")
INFO_HEADER = struct.Struct("<IiiHHIIiiII")
BI_RGB, BI_RLE8 = 0, 1


def read_plain(path):
    """Header fields, colour table and pixel rows (bottom row first) of an
    uncompressed 8-bit BMP file."""
    with open(path, "rb") as f:
        data = f.read()
    _, _, _, _, offset = FILE_HEADER.unpack_from(data, 0)
    fields = list(INFO_HEADER.unpack_from(data, FILE_HEADER.size))
    size, width, height, _, depth, compression = fields[:6]
    if size != INFO_HEADER.size or depth != 8 or compression != BI_RGB or width <= 0 or height <= 0:
        raise ValueError(f"{path}: not a bottom-up uncompressed 8-bit BMP file")
    colours = fields[9] or 256
    table_start = FILE_HEADER.size + INFO_HEADER.size
    table = data[table_start:table_start + 4 * colours]
    stride = (width + 3) & ~3
    rows = [data[offset + y * stride:offset + y * stride + width] for y in range(height)]
    if any(len(row) != width for row in rows):
        raise ValueError(f"{path}: the pixel rows end early")
    return fields, table, rows


def encode_row(row):
    """One row: runs of two or more equal pixels as (count, index) pairs,
    anything else as absolute blocks of 3 to 255 pixels (padded to an even
    length); one or two stray pixels become runs of one."""
    out = bytearray()
    literal = bytearray()

    def flush():
        for start in range(0, len(literal), 255):
            block = literal[start:start + 255]
            if len(block) < 3:
                for index in block:
                    out.extend((1, index))
            else:
                out.extend((0, len(block)))
                out.extend(block)
                if len(block) % 2:
                    out.append(0)
        literal.clear()

    i, n = 0, len(row)
    while i < n:
        j = i
        while j < n and j - i < 255 and row[j] == row[i]:
            j += 1
        run = j - i
        # A pair in the middle of unequal pixels costs as much either way;
        # kept in the block it saves the block's escape.
        if run >= 3 or (run == 2 and not literal):
            flush()
            out.extend((run, row[i]))
        else:
            literal.extend(row[i:j])
        i = j
    flush()
    return out


def encode_rows(rows):
    out = bytearray()
    for y, row in enumerate(rows):
        out += encode_row(row)
        out += b"\x00\x01" if y == len(rows) - 1 else b"\x00\x00"
    return bytes(out)


def decode_rows(data, width, height):
    """The pixel rows of BI_RLE8 data; raises ValueError on data that leaves
    a pixel undefined or runs past the picture."""
    rows = [bytearray() for _ in range(height)]
    y, i = 0, 0
    while True:
        if i + 2 > len(data):
            raise ValueError("the data ends without end-of-bitmap")
        count, value = data[i], data[i + 1]
        i += 2
        if count:
            rows[y].extend([value] * count)
        elif value == 0:
            y += 1
        elif value == 1:
            break
        elif value == 2:
            raise ValueError("a delta leaves pixels undefined")
        else:
            rows[y].extend(data[i:i + value])
            i += value + (value % 2)
        if y >= height or len(rows[y]) > width:
            raise ValueError("the data runs past the picture")
    if any(len(row) != width for row in rows):
        raise ValueError("a row is incomplete")
    return [bytes(row) for row in rows]


def encode_file(plain_path, out_path):
    fields, table, rows = read_plain(plain_path)
    encoded = encode_rows(rows)
    fields[5] = BI_RLE8
    fields[6] = len(encoded)
    offset = FILE_HEADER.size + INFO_HEADER.size + len(table)
    with open(out_path, "wb") as f:
        f.write(FILE_HEADER.pack(b"BM", offset + len(encoded), 0, 0, offset))
        f.write(INFO_HEADER.pack(*fields))
        f.write(table)
        f.write(encoded)
    with open(plain_path, "rb") as f:
        plain_size = len(f.read())
    return plain_size, offset + len(encoded)
