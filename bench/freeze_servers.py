#!/usr/bin/env python3
"""Misbehaving web servers on 127.0.0.1 for bench/freeze.sh.

    freeze_servers.py MODE PORTFILE

MODE: stall      takes the request, then says nothing
      drip       200 without a length, then 2 bytes a second
      fastdrip   200 without a length, 20 KiB at once, then 2 bytes a second
      signinonly answers a sign-in ("label0=0" in the body), stalls the rest
Listens on a free port, writes it to PORTFILE, serves until killed.
"""
import socket
import sys
import threading
import time


def serve(conn, mode):
    try:
        conn.settimeout(5)
        data = b""
        while b"\r\n\r\n" not in data and len(data) < 65536:
            piece = conn.recv(4096)
            if not piece:
                return
            data += piece
        conn.settimeout(None)
        if mode == "signinonly":
            head, _, body = data.partition(b"\r\n\r\n")
            length = 0
            for line in head.split(b"\r\n"):
                if line.lower().startswith(b"content-length:"):
                    length = int(line.split(b":", 1)[1])
            while len(body) < length:
                piece = conn.recv(4096)
                if not piece:
                    return
                body += piece
            if b"label0=0" in body:
                reply = b"ok$Paris France 1-001 W a@b.fr 01.02.2020 xxx xxx xxx 120 0 0$"
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                             str(len(reply)).encode() + b"\r\nConnection: close\r\n\r\n" + reply)
                return
            time.sleep(600)
            return
        if mode == "stall":
            time.sleep(600)
            return
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n")
        if mode == "fastdrip":
            conn.sendall(b"x" * 20480)
        while True:
            time.sleep(1)
            conn.sendall(b"xx")
    except OSError:
        pass
    finally:
        conn.close()


def main():
    mode, portfile = sys.argv[1], sys.argv[2]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    with open(portfile, "w") as f:
        f.write(str(listener.getsockname()[1]))
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, mode), daemon=True).start()


if __name__ == "__main__":
    main()
