#!/usr/bin/env python3
"""web-serve [--bind ADDR] [--port PORT] FOLDER: serves the built page's folder over HTTP.

A request whose Accept-Encoding takes gzip gets the file's pre-compressed twin (FILE.gz, made at
build time) with Content-Encoding: gzip and the original's Content-Type; any other gets the plain
file. Only GET and HEAD; a path that leaves the folder (a '..', or a link to a file outside it)
is refused with 404, as is any folder. Bound to loopback unless told otherwise.
"""
import argparse
import http.server
import mimetypes
import os
import sys
import urllib.parse

# What the page loads, typed as a browser wants them (application/wasm lets it compile while the
# program downloads); anything else from the standard table.
TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.ttf': 'font/ttf',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
    '.gz': 'application/gzip',
    '.webmanifest': 'application/manifest+json',
}


def accepts_gzip(header):
    """True when an Accept-Encoding value allows gzip: named (or '*') with a q above zero."""
    allowed = None
    star = False
    for part in (header or '').split(','):
        fields = [f.strip() for f in part.split(';')]
        name = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f[:2].lower() == 'q=':
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name in ('gzip', 'x-gzip'):
            allowed = q > 0
        elif name == '*':
            star = q > 0
    return allowed if allowed is not None else star


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'wordfuse-web'
    protocol_version = 'HTTP/1.1'

    def resolve(self):
        """The real path of the requested file inside the site folder, or None."""
        raw = urllib.parse.urlsplit(self.path).path
        parts = urllib.parse.unquote(raw).split('/')
        if any(p in ('..', '.') or '\\' in p or '\0' in p for p in parts):
            return None
        rel = '/'.join(p for p in parts if p) or 'index.html'
        full = os.path.realpath(os.path.join(self.server.root, rel))
        if os.path.commonpath([full, self.server.root]) != self.server.root or not os.path.isfile(full):
            return None
        return full

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def answer(self, with_body):
        full = self.resolve()
        if full is None:
            self.send_error(404)
            return
        ext = os.path.splitext(full)[1].lower()
        ctype = TYPES.get(ext) or mimetypes.guess_type(full)[0] or 'application/octet-stream'
        send = full
        gz = full + '.gz'
        zipped = (accepts_gzip(self.headers.get('Accept-Encoding')) and ext != '.gz' and os.path.isfile(gz)
                  and os.path.realpath(gz) == gz)
        if zipped:
            send = gz
        try:
            with open(send, 'rb') as f:
                body = f.read()
        except OSError:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header('Content-Type', ctype)
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        if zipped:
            self.send_header('Content-Encoding', 'gzip')
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description='Serves the built page, pre-compressed where the browser takes gzip.')
    parser.add_argument('folder')
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--quiet', action='store_true')
    args = parser.parse_args()
    root = os.path.realpath(args.folder)
    if not os.path.isdir(root):
        sys.exit(f'web-serve: no folder {args.folder}')
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    server.root = root
    server.verbose = not args.quiet
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
