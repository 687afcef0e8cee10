meta:
  id: gcf
  title: ZORM skin file (.gcf)
  file-extension: gcf
  license: MIT
  endian: le
doc: |
  A skin of an in-car head unit: a 44-byte header, a directory of objects, a
  directory of pictures and one record per picture, each record holding a
  complete BMP file. docs/formats.md describes the same layout in prose.

  Everything is read the way the ZORM Skin Manager reads it: each picture's
  record is found at data start + record offset, the two added as 32-bit
  values (the sum wraps at 4 GiB), whatever order the records lie in.

  Not interpreted here, as the skin manager does not interpret them either:
  the leading 18 bytes, the header words at 20 and 28, the last 10 header
  bytes, the object entries, the bytes between the picture directory and the
  data start, any bytes of the data area that no record covers, and the BMP
  files themselves (kept as raw bytes; a BMP description can parse them).
  The record marker is kept as read and not compared, and a record's width
  and height are kept as stored, not compared with the BMP's own.
doc-ref: docs/formats.md
seq:
  - id: header
    type: header
instances:
  object_directory:
    pos: 44
    type: object_entry
    repeat: expr
    repeat-expr: header.object_count
    doc: Starts right after the header.
  picture_directory:
    pos: 44 + 20 * header.object_count
    type: picture_entry
    repeat: expr
    repeat-expr: header.picture_count
    doc: Starts right after the object directory.
types:
  header:
    doc: The first 44 bytes. A writer carries them over unchanged.
    seq:
      - id: leading
        size: 18
        doc: Not interpreted.
      - id: picture_count
        type: u2
        doc: Entries in the picture directory.
      - id: header_word
        type: u4
        doc: Read and kept, not interpreted.
      - id: data_start
        type: u4
        doc: |
          The file offset every record offset counts from. Everything before
          it (header, both directories and any bytes after them) is the
          skin's leading region, which a writer copies unchanged except for
          the record offsets.
      - id: word_28
        type: u4
        doc: Not interpreted.
      - id: object_count
        type: u2
        doc: Entries in the object directory.
      - id: rest
        size: 10
        doc: Not interpreted.
  object_entry:
    doc: 20 bytes per object; only their count matters, to find the picture directory.
    seq:
      - id: raw
        size: 20
        doc: Not interpreted.
  picture_entry:
    seq:
      - id: identifier
        size: 16
        doc: Opaque; shown as 32 upper-case hexadecimal digits.
      - id: record_offset
        type: u4
        doc: Where the picture's record starts, counted from the data start.
    instances:
      record_position:
        value: (_root.header.data_start + record_offset) % 4294967296
        doc: The record's file offset; the 32-bit sum wraps at 4 GiB.
      record:
        io: _root._io
        pos: record_position
        type: record
        doc: Two entries may name the same record.
  record:
    seq:
      - id: marker
        size: 3
        doc: |
          "RC" followed by the byte 1 (52 43 01) on every record a writer
          writes; readers do not compare it.
      - id: record_length
        type: u4
        valid:
          min: 4
        doc: |
          The bytes after this field: 4 (width and height) + the BMP's
          length. A value below 4 cannot count the two fields it includes,
          and the skin fails to load.
      - id: width
        type: u2
        doc: Pixels, as stored.
      - id: height
        type: u2
        doc: Pixels, as stored.
      - id: bmp
        size: record_length - 4
        doc: The picture as a complete BMP file, not parsed here.
