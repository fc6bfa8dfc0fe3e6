#!/usr/bin/env python3
# Captures raw responses of a local nginx (ephemeral loopback port, temporary configuration, stopped
# by its process id) as seeds of the http_response fuzz target: three control bytes, then the
# response bytes. Usage: capture_nginx_seeds.py fuzz/common_http/http_response.seeds
import os, signal, socket, subprocess, sys, tempfile, time

out_dir = sys.argv[1]
tmp = tempfile.mkdtemp(prefix="ngx-seeds-")
os.chmod(tmp, 0o755)  # the worker may run as another user
root = os.path.join(tmp, "www")
os.makedirs(os.path.join(root, "dir"))
with open(os.path.join(root, "index.html"), "w") as f:
    f.write("<!doctype html><html><head><title>t</title></head><body><p>hello, seeds</p></body></html>\n")
with open(os.path.join(root, "data.json"), "w") as f:
    f.write('{"items":[1,2,3],"name":"x"}\n')
with open(os.path.join(root, "notes.txt"), "w") as f:
    f.write("line one\nline two\n" * 40)
with open(os.path.join(root, "blob.bin"), "wb") as f:
    f.write(bytes(range(256)) * 40)
with open(os.path.join(root, "dir", "index.html"), "w") as f:
    f.write("<p>dir</p>\n")

s = socket.socket(); s.bind(("127.0.0.1", 0)); port = s.getsockname()[1]; s.close()
conf = os.path.join(tmp, "nginx.conf")
with open(conf, "w") as f:
    f.write(f"""
daemon off;
worker_processes 1;
pid {tmp}/nginx.pid;
error_log {tmp}/error.log;
events {{ worker_connections 64; }}
http {{
    access_log off;
    client_body_temp_path {tmp}/cb; proxy_temp_path {tmp}/px; fastcgi_temp_path {tmp}/fc;
    uwsgi_temp_path {tmp}/uw; scgi_temp_path {tmp}/sc;
    types {{ text/html html; application/json json; text/plain txt; application/octet-stream bin; }}
    gzip off;
    server {{
        listen 127.0.0.1:{port};
        root {root};
        charset utf-8;
        charset_types text/plain application/json;
        location /chunked/ {{ alias {root}/; sub_filter 'line' 'LINE'; sub_filter_once off;
                             sub_filter_types text/plain; }}
        location = /teapot {{ return 418 "short and stout\\n"; }}
    }}
}}
""")
proc = subprocess.Popen(["nginx", "-p", tmp, "-c", conf], stderr=subprocess.DEVNULL)
try:
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.1).close(); break
        except OSError:
            time.sleep(0.05)

    def fetch(path, extra=""):
        c = socket.create_connection(("127.0.0.1", port))
        c.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n{extra}Connection: close\r\n\r\n".encode())
        data = b""
        while True:
            b = c.recv(65536)
            if not b: break
            data += b
        c.close()
        return data

    index = fetch("/index.html")
    lm = [l.split(b": ", 1)[1].decode() for l in index.split(b"\r\n") if l.lower().startswith(b"last-modified:")][0]
    etag = [l.split(b": ", 1)[1].decode() for l in index.split(b"\r\n") if l.lower().startswith(b"etag:")][0]
    captures = {
        "nginx-html": index,
        "nginx-json": fetch("/data.json"),
        "nginx-text-chunked": fetch("/chunked/notes.txt"),
        "nginx-binary": fetch("/blob.bin"),
        "nginx-304": fetch("/index.html", f"If-Modified-Since: {lm}\r\nIf-None-Match: {etag}\r\n"),
        "nginx-206": fetch("/blob.bin", "Range: bytes=100-299\r\n"),
        "nginx-416": fetch("/blob.bin", "Range: bytes=99999-\r\n"),
        "nginx-301": fetch("/dir"),
        "nginx-404": fetch("/missing"),
        "nginx-418": fetch("/teapot"),
    }
finally:
    proc.send_signal(signal.SIGTERM)
    proc.wait()

# Control bytes: (read chunk | streamed | I/O-error end, piece step, largest piece | listener).
variants = {"": (0x3F, 0x07, 0x02), "-streamed": (0x50, 0x35, 0x01), "-refused": (0x8A, 0x0B, 0x04 | 0x03)}
os.makedirs(out_dir, exist_ok=True)
for name, data in captures.items():
    for suffix, ctl in variants.items():
        with open(os.path.join(out_dir, name + suffix), "wb") as f:
            f.write(bytes(ctl) + data)
# Two responses on one connection: a refused 404 head with its body, then the real answer.
with open(os.path.join(out_dir, "nginx-404-then-html-restart"), "wb") as f:
    f.write(bytes((0x20, 0x13, 0x08 | 0x02)) + captures["nginx-404"] + captures["nginx-html"])
print(f"{len(captures)} responses from nginx on port {port}")
