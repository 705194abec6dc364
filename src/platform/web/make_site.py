#!/usr/bin/env python3
"""Puts the page around the compiled game, as a folder of static files.

Every file but the page (index.html) and the offline worker (sw.js) is named
after a hash of its bytes (page.3f2a91c0d4e5.js), so a host may let browsers
keep it for ever: a new build has new names, and what the page names belongs
to one build. The asset pack is cut into parts, fetched in this order: the
files the title opens, the title's sounds, then the rest. index.html carries
the list of the build's files and parts (read by page.js); sw.js carries the
same list for offline play, with a version that is a hash of it. The same
inputs give the same bytes, so a rebuild of one commit changes nothing.

make_site.py --page DIR --code DIR --pack DIR --art DIR --title-files FILE --out DIR
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

SOUND_EXTENSIONS = ('.mp3', '.wav', '.m4a', '.ogg')
# Page images that are also pack files: the page writes its copies into the
# game's file system, so their bytes cross the network once.
START_ART = {'logo.png': 'Kelmora.png', 'character.png': 'Main_screen_Character.png'}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f'{stem}.{digest(data)}{ext}'


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def render_icons(art, work):
    """Square install icons of the patient on the title's teal: 'any' with
    a margin, and 'maskable' with the patient inside the circle every
    launcher's mask keeps (the middle 80%)."""
    icons = {}
    svg = os.path.join(art, 'Main_screen_Character.svg')
    for size, inner_share, name in ((192, 80, 'icon-192.png'), (512, 80, 'icon-512.png'),
                                    (512, 56, 'icon-maskable-512.png')):
        inner = size * inner_share // 100
        out = os.path.join(work, name)
        subprocess.run(['rsvg-convert', '-a', '-h', str(inner), '--page-width', str(size), '--page-height', str(size),
                        '--left', str((size - inner * 360 // 494) // 2), '--top', str((size - inner) // 2),
                        '--background-color', '#bfeee6', svg, '-o', out], check=True)
        icons[name] = read(out)
    return icons


def pack_part(name, pack, files):
    data = bytearray()
    index = []
    for f in files:
        b = read(os.path.join(pack, f))
        index.append([f, len(data), len(b)])
        data += b
    data = bytes(data)
    return {'name': name, 'url': hashed_name(f'pack-{name}.bin', data), 'size': len(data), 'files': index}, data


def main():
    ap = argparse.ArgumentParser()
    for a in ('page', 'code', 'pack', 'art', 'title-files', 'out'):
        ap.add_argument('--' + a, required=True)
    ap.add_argument('--test-build', action='store_true', help='the page around the build with the test hooks')
    args = ap.parse_args()

    out_files = {}  # site name -> bytes

    # The pack in parts.
    pack_files = sorted(f for f in os.listdir(args.pack) if os.path.isfile(os.path.join(args.pack, f)))
    with open(args.title_files, encoding='utf-8') as f:
        title = [l.strip() for l in f if l.strip() and not l.startswith('#')]
    missing = [f for f in title if f not in pack_files]
    if missing:
        sys.exit(f'make_site: title files not in the pack: {", ".join(missing)}')
    start_art = set(START_ART.values())
    title_sounds = sorted(f for f in title if f.lower().endswith(SOUND_EXTENSIONS))
    title_rest = sorted(f for f in title if f not in title_sounds and f not in start_art)
    rest = [f for f in pack_files if f not in title and f not in start_art]
    parts = []
    for name, files in (('title', title_rest), ('sounds', title_sounds), ('rest', rest)):
        part, data = pack_part(name, args.pack, files)
        parts.append(part)
        out_files[part['url']] = data

    # Start screen art, the code, the icons and the manifest.
    renamed = {}
    start = []
    for page_name, pack_name in sorted(START_ART.items()):
        data = read(os.path.join(args.pack, pack_name))
        renamed[page_name] = hashed_name(page_name, data)
        out_files[renamed[page_name]] = data
        start.append([renamed[page_name], pack_name])
    js, wasm = read(os.path.join(args.code, 'kelmora.js')), read(os.path.join(args.code, 'kelmora.wasm'))
    code = {'js': hashed_name('kelmora.js', js), 'wasm': hashed_name('kelmora.wasm', wasm), 'wasmSize': len(wasm)}
    out_files[code['js']] = js
    out_files[code['wasm']] = wasm
    with tempfile.TemporaryDirectory() as work:
        icons = render_icons(args.art, work)
    for name, data in icons.items():
        renamed['icons/' + name] = 'icons/' + hashed_name(name, data)
        out_files[renamed['icons/' + name]] = data
    manifest = json.loads(read(os.path.join(args.page, 'manifest.webmanifest')))
    for icon in manifest['icons']:
        icon['src'] = renamed[icon['src']]
    manifest_bytes = (json.dumps(manifest, indent=2, ensure_ascii=False) + '\n').encode()
    renamed['manifest.webmanifest'] = hashed_name('manifest.webmanifest', manifest_bytes)
    out_files[renamed['manifest.webmanifest']] = manifest_bytes
    for name in ('page.css', 'page.js', 'audio.js', 'host.js'):
        data = read(os.path.join(args.page, name))
        renamed[name] = hashed_name(name, data)
        out_files[renamed[name]] = data

    # The page names them all; its build list is what page.js reads.
    html = read(os.path.join(args.page, 'index.html')).decode()
    for old, new in sorted(renamed.items()):
        html = html.replace(f'"{old}"', f'"{new}"')
    cached = sorted(out_files)  # everything but the page and the worker
    version = digest('\n'.join(cached).encode())
    site = {'version': version, 'code': code, 'start': start, 'parts': parts, 'icon': renamed['icons/icon-192.png']}
    if args.test_build:
        site['test'] = True
    listing = json.dumps(site, separators=(',', ':'), ensure_ascii=False).replace('</', '<\\/')
    html = html.replace('@SITE@', listing)
    out_files['index.html'] = html.encode()

    worker = read(os.path.join(args.page, 'sw.js')).decode()
    worker = worker.replace('@VERSION@', version).replace('@FILES@', json.dumps(cached))
    out_files['sw.js'] = worker.encode()

    # A fresh folder holding exactly this build.
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    for name, data in out_files.items():
        path = os.path.join(args.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
