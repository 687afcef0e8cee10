// Compiles docs/gcf.ksy into a JavaScript parser with the Kaitai Struct
// compiler and reads skins with it, comparing what it finds with gcftool:
//
//   node compare_with_gcftool.js MODULES GCFTOOL KSY WORK [--read SKIN...] [--refuse SKIN...] [--wrap SKIN...]
//
// MODULES holds the installed npm packages. A skin after --read is one
// gcftool reads completely: its size, object and picture counts, and each
// picture's identifier, length, width and height must be what
// `gcftool info --json` prints, and the BMP bytes the parser finds at each
// record offset must be the file `gcftool extract` writes for that picture
// (gcftool prints no offsets, so the offsets are checked through the bytes
// they lead to). A skin after --refuse is one gcftool fails to read part-way:
// the parser must fail too, at the same picture, and agree on those before it.
// A skin after --wrap is read as after --read once its first record has been
// moved before the data start (wrappedCopy).
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { createRequire } = require('module');

const [modules, gcftool, ksyPath, work] = process.argv.slice(2, 6).map((arg) => path.resolve(arg));
const skinArgs = process.argv.slice(6);
const requireInstalled = createRequire(path.join(modules, 'package.json'));
const yaml = requireInstalled('js-yaml');
const compiler = requireInstalled('kaitai-struct-compiler');
const KaitaiStream = requireInstalled('kaitai-struct/KaitaiStream');

function skinLists(args) {
    const lists = { read: [], refuse: [], wrap: [] };
    let list = null;
    for (const arg of args) {
        if (['--read', '--refuse', '--wrap'].includes(arg)) list = lists[arg.slice(2)];
        else if (list) list.push(arg);
        else throw new Error(`${arg}: name --read, --refuse or --wrap before the skins`);
    }
    return lists;
}

// A copy of skin whose first record lies before the data start, where only a
// record offset that wraps round 4 GiB reaches it: the record is copied in
// front of the data area and the data start moved past it, so the other
// records keep their offsets. gcftool reads it as the original.
function wrappedCopy(skin) {
    const bytes = fs.readFileSync(skin);
    const objects = bytes.readUInt16LE(32);
    const dataStart = bytes.readUInt32LE(24);
    const offsetField = 44 + 20 * objects + 16;
    const first = dataStart + bytes.readUInt32LE(offsetField);
    const length = 11 + bytes.readUInt32LE(first + 3);
    const copy = Buffer.concat([bytes.subarray(0, dataStart), bytes.subarray(first, first + length),
                                bytes.subarray(dataStart)]);
    copy.writeUInt32LE(dataStart + length, 24);
    copy.writeUInt32LE(2 ** 32 - length, offsetField);
    const file = path.join(work, `wrapped-${path.basename(skin)}`);
    fs.mkdirSync(work, { recursive: true });
    fs.writeFileSync(file, copy);
    return file;
}

async function compileKsy() {
    const ksy = yaml.load(fs.readFileSync(ksyPath, 'utf8'));
    const files = await compiler.compile('javascript', ksy, null, false);
    // Beside the packages, so that its require of the runtime finds it.
    for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(modules, name), text);
    return requireInstalled('./Gcf.js').Gcf;
}

function hex(bytes) {
    return Buffer.from(bytes).toString('hex').toUpperCase();
}

// What the parser finds: the counts, and per picture in directory order what
// gcftool lists, until the first picture whose record cannot be read.
function readWithKsy(Gcf, skin) {
    const bytes = fs.readFileSync(skin);
    const parsed = new Gcf(new KaitaiStream(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)));
    const found = {
        size: parsed._io.size,
        objects: parsed.header.objectCount,
        pictures: parsed.header.pictureCount,
        entries: [],
        failure: null,
    };
    try {
        if (parsed.objectDirectory.length !== found.objects) throw new Error('the object directory is cut short');
        for (const entry of parsed.pictureDirectory) {
            const record = entry.record;
            found.entries.push({
                id: hex(entry.identifier),
                length: record.recordLength - 4,
                width: record.width,
                height: record.height,
                position: entry.recordPosition,
                bmp: Buffer.from(record.bmp),
            });
        }
    } catch (failure) {
        found.failure = `${failure.name || 'Error'}: ${failure.message}`;
    }
    return found;
}

function runGcftool(args) {
    const run = spawnSync(gcftool, args, { encoding: 'buffer', maxBuffer: 64 << 20 });
    if (run.error) throw run.error;
    return { status: run.status, stdout: run.stdout.toString('utf8'), stderr: run.stderr.toString('utf8') };
}

function compareListed(skin, listed, found, problems) {
    const name = path.basename(skin);
    for (const key of ['size', 'objects', 'pictures']) {
        if (listed[key] !== found[key]) problems.push(`${name}: ${key} ${found[key]}, gcftool says ${listed[key]}`);
    }
    if (listed.entries.length !== found.entries.length) {
        problems.push(`${name}: ${found.entries.length} pictures read, gcftool lists ${listed.entries.length}`);
    }
    const count = Math.min(listed.entries.length, found.entries.length);
    for (let i = 0; i < count; ++i) {
        for (const key of ['id', 'length', 'width', 'height']) {
            const want = listed.entries[i][key];
            const got = found.entries[i][key];
            if (want !== got) problems.push(`${name}: Img-${i + 1} ${key} ${got}, gcftool says ${want}`);
        }
    }
}

function compareExtracted(skin, found, problems) {
    const name = path.basename(skin);
    const folder = path.join(work, 'extracted', name);
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(path.dirname(folder), { recursive: true });
    const run = runGcftool(['extract', skin, folder]);
    if (run.status !== 0) {
        problems.push(`${name}: gcftool extract exits ${run.status}: ${run.stderr.trim()}`);
        return;
    }
    const files = fs.existsSync(folder) ? fs.readdirSync(folder) : [];
    if (files.length !== found.entries.length) {
        problems.push(`${name}: gcftool extract writes ${files.length} files for ${found.entries.length} pictures`);
    }
    found.entries.forEach((entry, i) => {
        const file = path.join(folder, `Img-${i + 1}.bmp`);
        if (!fs.existsSync(file)) {
            problems.push(`${name}: gcftool extract wrote no Img-${i + 1}.bmp`);
        } else if (!fs.readFileSync(file).equals(entry.bmp)) {
            problems.push(`${name}: Img-${i + 1}: the BMP at byte ${entry.position} is not what gcftool extracts`);
        }
    });
}

function checkSkin(Gcf, skin, expectRead, problems) {
    const name = path.basename(skin);
    const run = runGcftool(['info', skin, '--json']);
    let listed;
    try {
        listed = JSON.parse(run.stdout);
    } catch {
        problems.push(`${name}: gcftool info --json exits ${run.status} without JSON: ${run.stderr.trim()}`);
        return;
    }
    if (listed.complete !== expectRead || run.status !== (expectRead ? 0 : 1)) {
        problems.push(`${name}: gcftool ${listed.complete ? 'reads' : 'does not read'} it completely ` +
                      `(exit ${run.status}); list it after ${listed.complete ? '--read' : '--refuse'}`);
        return;
    }
    const found = readWithKsy(Gcf, skin);
    compareListed(skin, listed, found, problems);
    if (expectRead) {
        if (found.failure) problems.push(`${name}: the parser fails where gcftool reads: ${found.failure}`);
        else compareExtracted(skin, found, problems);
    } else if (!found.failure) {
        problems.push(`${name}: the parser reads every record; gcftool fails: ${listed.error}`);
    }
    const shown = 8;
    const positions = found.entries.slice(0, shown).map((entry) => entry.position).join(', ') +
                      (found.entries.length > shown ? ', ...' : '');
    console.log(`${name}: ${found.pictures} pictures, ${found.objects} objects` +
                (positions ? `, records at ${positions}` : '') +
                (found.failure ? `; stops at Img-${found.entries.length + 1} (${found.failure}), as gcftool does` : ''));
}

async function main() {
    const lists = skinLists(skinArgs);
    const Gcf = await compileKsy();
    console.log(`docs/gcf.ksy compiled by kaitai-struct-compiler ${compiler.version}`);
    const problems = [];
    for (const skin of [...lists.read, ...lists.wrap.map(wrappedCopy)]) checkSkin(Gcf, skin, true, problems);
    for (const skin of lists.refuse) checkSkin(Gcf, skin, false, problems);
    if (problems.length > 0) {
        console.log(`\n${problems.length} differences from gcftool:`);
        for (const problem of problems) console.log(`  ${problem}`);
        process.exit(1);
    }
    const count = lists.read.length + lists.refuse.length + lists.wrap.length;
    console.log(`${count} skins read as gcftool reads them`);
}

main().catch((failure) => {
    console.error(failure);
    process.exit(1);
});
