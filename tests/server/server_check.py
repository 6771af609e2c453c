#!/usr/bin/env python3
"""The leaderboard server from outside: each group starts its own throwaway PostgreSQL cluster in
a temporary folder and a wordfuse-server on a free loopback port, talks HTTP to it, reads the
database back with psql, and stops both, also when a check fails.

  server_check.py --server BIN --tool BIN --game BIN --data DIR --corpus DIR GROUP
"""
import argparse
import atexit
import concurrent.futures
import datetime
import hashlib
import http.client
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

ARGS = None
# PostgreSQL will not run as root; neither does the server.
AS_USER = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.geteuid() == 0 else []
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


class Cluster:
    """A private PostgreSQL cluster: its socket in its own folder, no TCP at all."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="wfs", dir="/tmp")
        if AS_USER:
            shutil.chown(self.dir, "nobody", "nogroup")
        self.data = os.path.join(self.dir, "pg")
        self.port = 5432
        self._run(["initdb", "-D", self.data, "-U", "wordfuse", "--auth-local=trust", "--auth-host=reject"])
        self.start()
        self._run(["createdb", "-h", self.dir, "-p", str(self.port), "-U", "wordfuse", "wordfuse"])

    def _run(self, cmd):
        subprocess.run(AS_USER + cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)

    def conninfo(self):
        return f"host={self.dir} port={self.port} user=wordfuse dbname=wordfuse"

    def start(self):
        opts = f"-k {self.dir} -c listen_addresses='' -p {self.port}"
        self._run(["pg_ctl", "-D", self.data, "-l", os.path.join(self.dir, "pg.log"), "-o", opts, "-w", "start"])

    def stop(self):
        self._run(["pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop"])

    def sql(self, query):
        out = subprocess.run(["psql", "-h", self.dir, "-p", str(self.port), "-U", "wordfuse", "-d", "wordfuse", "-Atq",
                              "-v", "ON_ERROR_STOP=1", "-c", query], check=True, capture_output=True, text=True)
        return out.stdout.strip()

    def destroy(self):
        subprocess.run(AS_USER + ["pg_ctl", "-D", self.data, "-m", "immediate", "-w", "stop"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.dir, ignore_errors=True)


class Server:
    def __init__(self, cluster, *extra):
        cmd = AS_USER + [ARGS.server, "--db", cluster.conninfo(), "--port", "0", "--data-dir", ARGS.data,
                         "--migrations", ARGS.migrations, "--workers", "4"] + list(extra)
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=ENV)
        line = self.proc.stdout.readline()
        prefix = "wordfuse-server listening on "
        if not line.startswith(prefix):
            raise RuntimeError("the server did not start: " + line + self.proc.stderr.read())
        self.url = line[len(prefix):].strip()
        self.lines = []
        self._seen = threading.Condition()
        threading.Thread(target=self._read_errors, daemon=True).start()

    def _read_errors(self):
        for line in self.proc.stderr:
            with self._seen:
                self.lines.append(line)
                self._seen.notify_all()

    def wait_for_line(self, text):
        with self._seen:
            self._seen.wait_for(lambda: any(text in l for l in self.lines) or self.proc.poll() is not None)
        return any(text in l for l in self.lines)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        return self.proc.wait()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


class Reply:
    def __init__(self, status, headers, body):
        self.status, self.headers, self.body = status, headers, body

    def json(self):
        return json.loads(self.body)


def call(server, method, path, body=None, token=None, headers=None):
    req = urllib.request.Request(server.url + path, data=body, method=method, headers=dict(headers or {}))
    if token is not None:
        req.add_header("Authorization", "Bearer " + token)
    if isinstance(body, bytes) and "Content-Type" not in (headers or {}):
        req.add_header("Content-Type", "application/octet-stream")
    try:
        with urllib.request.urlopen(req, timeout=300) as res:
            return Reply(res.status, res.headers, res.read())
    except urllib.error.HTTPError as e:
        return Reply(e.code, e.headers, e.read())
    except (urllib.error.URLError, ConnectionError, http.client.HTTPException):
        return Reply(0, {}, b"")  # no answer at all: the server went away


def register(server, name):
    return call(server, "POST", "/v1/players", json.dumps({"name": name}).encode(), headers={"Content-Type": "application/json"})


def submit(server, token, data):
    return call(server, "POST", "/v1/scores", data, token=token)


def corpus(name):
    with open(os.path.join(ARGS.corpus, name), "rb") as f:
        return f.read()


CORPUS = ["bot-seed27-300cpm-0.95.wfr", "bot-seed42-220cpm-0.6.wfr", "bot-seed11-160cpm-0.9.wfr",
          "away-seed5-200cpm-0.9.wfr", "bot-seed3-80cpm-1.wfr"]


def info(data):
    with tempfile.NamedTemporaryFile(suffix=".wfr") as f:
        f.write(data)
        f.flush()
        return json.loads(subprocess.run([ARGS.tool, "info", f.name], check=True, capture_output=True, text=True).stdout)


def edit(data, *changes):
    with tempfile.TemporaryDirectory() as d:
        src, dst = os.path.join(d, "in.wfr"), os.path.join(d, "out.wfr")
        with open(src, "wb") as f:
            f.write(data)
        subprocess.run([ARGS.tool, "edit", src, dst] + [str(c) for c in changes], check=True)
        with open(dst, "rb") as f:
            return f.read()


def daily_seed(day):
    return subprocess.run([ARGS.tool, "daily-seed", day], check=True, capture_output=True, text=True).stdout.strip()


def bot_game(seed, day, speed):
    """A whole game the bot plays now, kept as its replay."""
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([ARGS.game, "--headless", "--autoplay", speed, "--games", "1", "--seed", str(seed), "--date", day,
                        "--save-dir", d, "--data-dir", ARGS.data], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=ENV)
        with open(os.path.join(d, "replays", "00000001.wfr"), "rb") as f:
            return f.read()


def bot_games(seeds, speed):
    """Games no corpus holds, played side by side (one game is ranked once, whatever its header)."""
    today = utc_today().isoformat()
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        return list(pool.map(lambda seed: bot_game(seed, today, speed), seeds))


def utc_today():
    return datetime.datetime.now(datetime.timezone.utc).date()


class ServerCase(unittest.TestCase):
    server_args = ()

    @classmethod
    def setUpClass(cls):
        cls.cluster = Cluster()
        try:
            cls.server = Server(cls.cluster, *cls.server_args)
        except BaseException:
            cls.cluster.destroy()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.cluster.destroy()

    def new_player(self, name):
        r = register(self.server, name)
        self.assertEqual(r.status, 201, r.body)
        return r.json()

    def count(self, table):
        return int(self.cluster.sql(f"SELECT count(*) FROM {table}"))

    def assertError(self, reply, status, reason=None):
        self.assertEqual(reply.status, status, reply.body)
        body = reply.json()
        self.assertIsInstance(body.get("error"), str)
        self.assertIsInstance(body.get("reason"), str)
        if reason is not None:
            self.assertEqual(body["reason"], reason)
        return body


class Api(ServerCase):
    server_args = ("--limit-address", "100000", "--limit-player", "100000")

    @classmethod
    def setUpClass(cls):
        # Games of this group's own, each ranked by one test only (a game is ranked once).
        cls.fast, cls.slow, cls.middling, cls.unsent = (bot_games([1001], "300:0.95") + bot_games([1002], "80:1")
                                                        + bot_games([1003, 1004], "200:0.9"))
        super().setUpClass()

    def test_a_page_of_another_origin_may_call_the_api(self):
        # The browser build: a preflight for a scored submission, then the answers themselves.
        pre = call(self.server, "OPTIONS", "/v1/scores", headers={
            "Origin": "http://127.0.0.1:9", "Access-Control-Request-Method": "POST",
            "Access-Control-Request-Headers": "authorization, content-type"})
        self.assertEqual(pre.status, 204)
        self.assertEqual(pre.headers["Access-Control-Allow-Origin"], "*")
        self.assertIn("POST", pre.headers["Access-Control-Allow-Methods"])
        self.assertIn("Authorization", pre.headers["Access-Control-Allow-Headers"])
        for reply in (call(self.server, "GET", "/v1/boards/all/top"), submit(self.server, "no-such-token", b"x")):
            self.assertEqual(reply.headers["Access-Control-Allow-Origin"], "*", reply.status)

    def test_register_keeps_only_the_tokens_hash(self):
        p = self.new_player("Ada Lovelace")
        self.assertEqual(p["name"], "Ada Lovelace")
        self.assertIsInstance(p["player"], int)
        self.assertRegex(p["token"], "^[0-9a-f]{64}$")
        stored = self.cluster.sql(f"SELECT encode(token_hash, 'hex') FROM players WHERE id = {p['player']}")
        self.assertEqual(stored, hashlib.sha256(bytes.fromhex(p["token"])).hexdigest())
        dump = self.cluster.sql("SELECT string_agg(t::text, ' ') FROM players t")
        self.assertNotIn(p["token"], dump)
        self.assertError(register(self.server, "ADA LOVELACE"), 409)
        self.assertError(register(self.server, "ada lovelace"), 409)
        other = self.new_player("Ada_Lovelace-2")
        self.assertNotEqual(other["token"], p["token"])

    def test_hostile_names_are_refused_and_change_nothing(self):
        before = self.count("players")
        names = ["ab", "x" * 21, "Robert'); DROP TABLE players;--", "a' OR '1'='1", "tab\there", "nul\x00name",
                 "new\nline", "bell\x07", "\u540d\u524d\u3067\u3059", "caf\u00e9 au lait", " lead", "trail ",
                 "two  spaces", "", "<script>", "%s%s%s%n"]
        for name in names:
            with self.subTest(name=name):
                self.assertError(register(self.server, name), 422)
        for body in [b"123", b"{\"name\": 123}", b"{}", b"not json", b"[\"Ada\"]", b"{\"name\": [\"Ada\"]}"]:
            with self.subTest(body=body):
                r = call(self.server, "POST", "/v1/players", body, headers={"Content-Type": "application/json"})
                self.assertError(r, 422)
        r = call(self.server, "POST", "/v1/players", json.dumps({"name": "Ada" * 400}).encode())
        self.assertError(r, 413)
        self.assertEqual(self.count("players"), before)
        # A name the rules allow, at both length bounds.
        self.new_player("abc")
        self.new_player("A" * 19 + "9")

    def test_valid_replay_is_ranked_and_kept(self):
        p = self.new_player("Grace Hopper")
        data = corpus(CORPUS[0])
        r = submit(self.server, p["token"], data)
        self.assertEqual(r.status, 201, r.body)
        body = r.json()
        expected = info(data)
        self.assertEqual(body["score"], expected["score"])
        self.assertEqual(body["level"], expected["level"])
        week = "week-%04d-W%02d" % utc_today().isocalendar()[:2]
        self.assertEqual(set(body["boards"]), {"all", week})
        for board in ("all", week):
            rank = call(self.server, "GET", f"/v1/boards/{board}/rank/{p['player']}")
            self.assertEqual(rank.status, 200)
            entry = rank.json()["entry"]
            self.assertEqual(entry["rank"], body["boards"][board]["rank"])
            self.assertEqual((entry["player"], entry["name"], entry["score"], entry["replay"]),
                             (p["player"], "Grace Hopper", expected["score"], body["replay"]))
            self.assertRegex(entry["finishedAt"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
        stored = call(self.server, "GET", f"/v1/replays/{body['replay']}")
        self.assertEqual(stored.status, 200)
        self.assertEqual(stored.headers["Content-Type"], "application/octet-stream")
        self.assertEqual(stored.body, data)
        columns = self.cluster.sql(f"SELECT score, level, mode, encode(sha256, 'hex') FROM replays WHERE id = {body['replay']}")
        self.assertEqual(columns, f"{expected['score']}|{expected['level']}|normal|{hashlib.sha256(data).hexdigest()}")
        # The same bytes again, by anyone: a duplicate naming the stored replay, nothing added.
        rows = self.count("replays")
        again = submit(self.server, p["token"], data)
        self.assertEqual(self.assertError(again, 409)["replay"], body["replay"])
        other = self.new_player("Someone Else")
        self.assertEqual(self.assertError(submit(self.server, other["token"], data), 409)["replay"], body["replay"])
        # The same game under another header (a thief's name, another date, as a daily) is the
        # same game: it is not ranked again.
        today = utc_today().isoformat()
        for changes in [("--player", "Someone Else"), ("--date", "2027-01-01"), ("--mode", "daily", "--date", today)]:
            with self.subTest(changes=changes):
                r = submit(self.server, other["token"], edit(data, *changes))
                self.assertEqual(self.assertError(r, 409)["replay"], body["replay"])
        self.assertEqual(self.count("replays"), rows)
        self.assertError(call(self.server, "GET", f"/v1/boards/all/rank/{other['player']}"), 404)

    def test_a_lower_score_keeps_the_best(self):
        p = self.new_player("Best Keeper")
        high, low = self.fast, self.slow
        self.assertGreater(info(high)["score"], info(low)["score"])
        first = submit(self.server, p["token"], high)
        self.assertEqual(first.status, 201, first.body)
        second = submit(self.server, p["token"], low)
        self.assertEqual(second.status, 201, second.body)
        entry = call(self.server, "GET", f"/v1/boards/all/rank/{p['player']}").json()["entry"]
        self.assertEqual((entry["score"], entry["replay"]), (info(high)["score"], first.json()["replay"]))
        self.assertEqual(self.cluster.sql("SELECT count(*) FROM score_counts WHERE players < 0"), "0")

    def test_tampered_replays_are_refused_with_their_reason(self):
        p = self.new_player("Mallory")
        data = self.unsent
        before = (self.count("replays"), self.count("scores"))
        cases = [
            ("result", edit(data, "--score", info(data)["score"] + 50), "result differs"),
            ("practice", edit(data, "--mode", "practice"), "practice games are not ranked"),
            ("garbage", b"WFRP" + os.urandom(300), "bad file"),
            ("truncated", data[: len(data) // 2], "bad file"),
        ]
        for what, bytes_, reason in cases:
            with self.subTest(what=what):
                self.assertError(submit(self.server, p["token"], bytes_), 422, reason)
        typed = submit(self.server, p["token"], edit(data, "--letter", 30))
        self.assertEqual(typed.status, 422, typed.body)
        self.assertRegex(typed.json()["reason"], r"^(state differs at \d+:\d\d|result differs)$")
        self.assertEqual((self.count("replays"), self.count("scores")), before)

    def test_tokens_are_checked(self):
        data = edit(corpus(CORPUS[2]), "--player", "nobody")
        cases = [("missing", None), ("unknown", "ab" * 32), ("short", "abc"), ("not hex", "zz" * 32)]
        for what, token in cases:
            with self.subTest(what=what):
                self.assertError(submit(self.server, token, data), 401)
        r = call(self.server, "POST", "/v1/scores", data, headers={"Authorization": "Basic " + "ab" * 32})
        self.assertError(r, 401)

    def test_bodies_over_64_kb_are_refused(self):
        p = self.new_player("Big Sender")
        self.assertError(submit(self.server, p["token"], b"W" * (64 * 1024 + 1)), 413)
        self.assertError(submit(self.server, p["token"], b"W" * (64 * 1024)), 422, "bad file")

    def test_boards_rank_and_around(self):
        board = "week-%04d-W%02d" % utc_today().isocalendar()[:2]
        players = []
        for i, name in enumerate(CORPUS[1:]):
            p = self.new_player(f"Ranker {i}")
            r = submit(self.server, p["token"], edit(corpus(name), "--player", f"Ranker {i}"))
            self.assertEqual(r.status, 201, r.body)
            players.append(p["player"])
        top = call(self.server, "GET", f"/v1/boards/{board}/top?limit=100").json()
        self.assertEqual(top["board"], board)
        entries = top["entries"]
        self.assertEqual([e["rank"] for e in entries], list(range(1, len(entries) + 1)))
        keys = [(-e["score"], e["finishedAt"]) for e in entries]
        self.assertEqual(keys, sorted(keys))
        for e in entries:
            rank = call(self.server, "GET", f"/v1/boards/{board}/rank/{e['player']}").json()["entry"]
            self.assertEqual(rank, e)
        self.assertEqual(len(call(self.server, "GET", f"/v1/boards/{board}/top?limit=2").json()["entries"]), 2)
        self.assertEqual(call(self.server, "GET", f"/v1/boards/{board}/top").json()["entries"], entries[:10])
        middle = entries[len(entries) // 2]
        around = call(self.server, "GET", f"/v1/boards/{board}/around/{middle['player']}?n=2").json()["entries"]
        at = entries.index(middle)
        self.assertEqual(around, entries[max(0, at - 2): at + 3])
        first = call(self.server, "GET", f"/v1/boards/{board}/around/{entries[0]['player']}?n=25").json()["entries"]
        self.assertEqual(first, entries[:26])
        stranger = self.new_player("No Score Yet")
        self.assertError(call(self.server, "GET", f"/v1/boards/all/rank/{stranger['player']}"), 404)
        self.assertError(call(self.server, "GET", f"/v1/boards/all/around/{stranger['player']}"), 404)
        self.assertError(call(self.server, "GET", f"/v1/boards/daily-2027-01-05/rank/{players[0]}"), 404)
        for path in ["/v1/boards/monthly/top", "/v1/boards/daily-2027-02-30/top", "/v1/boards/week-2027-W99/top",
                     "/v1/boards/all%27%3B--/top", "/v1/replays/0", "/v1/replays/abc", "/v1/replays/99999999"]:
            with self.subTest(path=path):
                self.assertError(call(self.server, "GET", path), 404)
        for query in ["limit=0", "limit=101", "limit=-1", "limit=ten"]:
            with self.subTest(query=query):
                self.assertError(call(self.server, "GET", f"/v1/boards/all/top?{query}"), 400)
        self.assertError(call(self.server, "GET", f"/v1/boards/all/around/{players[0]}?n=26"), 400)

    def test_health_and_metrics(self):
        r = call(self.server, "GET", "/healthz")
        self.assertEqual((r.status, r.json()), (200, {"ok": True}))
        p = self.new_player("Metric Reader")
        self.assertEqual(submit(self.server, p["token"], self.middling).status, 201)
        text = call(self.server, "GET", "/metrics").body.decode()
        samples = {}
        for line in text.splitlines():
            if line and not line.startswith("#"):
                name, value = line.rsplit(" ", 1)
                samples[name] = float(value)
        self.assertGreaterEqual(samples['wordfuse_verifications_total{outcome="valid"}'], 1)
        self.assertGreater(samples["wordfuse_verification_seconds_total"], 0)
        self.assertGreaterEqual(samples['wordfuse_requests_total{route="scores",status="201"}'], 1)
        self.assertEqual(samples["wordfuse_verification_queue_length"], 0)


class Daily(ServerCase):
    server_args = ("--limit-address", "100000", "--limit-player", "100000", "--daily-grace-minutes", "0")

    def test_another_days_daily_is_refused(self):
        p = self.new_player("Time Traveller")
        data = corpus(CORPUS[0])
        old = (utc_today() - datetime.timedelta(days=2)).isoformat()
        today = utc_today().isoformat()
        cases = [
            ("another day", edit(data, "--mode", "daily", "--date", old, "--seed", daily_seed(old))),
            ("not the day's seed", edit(data, "--mode", "daily", "--date", today)),
            ("no date", edit(data, "--mode", "daily", "--date", "", "--seed", daily_seed(""))),
        ]
        for what, bytes_ in cases:
            with self.subTest(what=what):
                self.assertError(submit(self.server, p["token"], bytes_), 422, "not today's daily board")
        self.assertEqual(self.count("replays"), 0)

    def test_the_first_daily_of_the_day_counts_once(self):
        p = self.new_player("Daily Player")
        today = utc_today().isoformat()
        seed = daily_seed(today)
        first = edit(bot_game(seed, today, "300:0.95"), "--mode", "daily")
        r = submit(self.server, p["token"], first)
        self.assertEqual(r.status, 201, r.body)
        board = "daily-" + today
        self.assertIn(board, r.json()["boards"])
        self.assertEqual(len(r.json()["boards"]), 3)
        entry = call(self.server, "GET", f"/v1/boards/{board}/rank/{p['player']}").json()["entry"]
        self.assertEqual(entry["score"], info(first)["score"])
        second = edit(bot_game(seed, today, "200:0.9"), "--mode", "daily")
        self.assertNotEqual(second, first)
        self.assertError(submit(self.server, p["token"], second), 422, "daily already played")
        self.assertEqual(self.cluster.sql(f"SELECT count(*) FROM dailies WHERE player = {p['player']}"), "1")
        # The same day's board is open to another player.
        q = self.new_player("Daily Rival")
        r = submit(self.server, q["token"], edit(second, "--player", "Daily Rival"))
        self.assertEqual(r.status, 201, r.body)
        self.assertIn(board, r.json()["boards"])


class Parallel(ServerCase):
    server_args = ("--limit-address", "100000", "--limit-player", "100000", "--threads", "128")

    def test_a_hundred_submissions_at_once(self):
        # Twenty games, each sent five times under five names by five players, all at once: every
        # game is ranked once, every other copy answered as the stored one.
        games = [corpus(name) for name in CORPUS] + bot_games(range(2001, 2016), "250:0.9")
        self.assertEqual(len({hashlib.sha256(g).digest() for g in games}), 20)
        players = [self.new_player(f"Racer {i:03d}") for i in range(100)]
        sent = [edit(games[i % 20], "--player", f"Racer {i:03d}") for i in range(100)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=100) as pool:
            replies = list(pool.map(lambda i: submit(self.server, players[i]["token"], sent[i]), range(100)))
        self.assertEqual(sorted({r.status for r in replies}), [201, 409])
        stored = {}
        for i, r in enumerate(replies):
            if r.status == 201:
                self.assertNotIn(i % 20, stored, "a game ranked twice")
                stored[i % 20] = r.json()["replay"]
                self.assertEqual(r.json()["score"], info(games[i % 20])["score"])
        self.assertEqual(sorted(stored), list(range(20)))
        for i, r in enumerate(replies):
            if r.status != 201:
                self.assertEqual(self.assertError(r, 409)["replay"], stored[i % 20])
        self.assertEqual(self.count("replays"), 20)
        self.assertEqual(self.cluster.sql("SELECT count(*) FROM scores WHERE board = 'all'"), "20")
        self.assertEqual(self.cluster.sql("SELECT sum(players) FROM score_counts WHERE board = 'all'"), "20")
        top = call(self.server, "GET", "/v1/boards/all/top?limit=100").json()["entries"]
        self.assertEqual(sorted(e["score"] for e in top), sorted(info(g)["score"] for g in games))
        for e in top[::3]:
            entry = call(self.server, "GET", f"/v1/boards/all/rank/{e['player']}").json()["entry"]
            self.assertEqual(entry, e)


class Crash(ServerCase):
    """A server killed outright while a submission's transaction is open leaves no row of it."""
    server_args = ("--test-hold-before-commit", "600000")

    def test_killed_mid_submission_leaves_nothing(self):
        p = self.new_player("Unlucky")
        data = corpus(CORPUS[0])
        replies = []
        sender = threading.Thread(target=lambda: replies.append(submit(self.server, p["token"], data)))
        sender.start()
        self.assertTrue(self.server.wait_for_line("submission held before its commit"))
        self.assertNotEqual(self.cluster.sql("SELECT count(*) FROM pg_stat_activity WHERE state = 'idle in transaction'"), "0")
        self.server.kill()
        sender.join()
        self.assertTrue(replies and replies[0].status != 201)
        for table in ("replays", "scores", "score_counts", "dailies"):
            with self.subTest(table=table):
                self.assertEqual(self.count(table), 0)
        self.server = Server(self.cluster)
        type(self).server = self.server
        r = submit(self.server, p["token"], data)
        self.assertEqual(r.status, 201, r.body)
        self.assertEqual(self.count("replays"), 1)

    def test_stopping_finishes_the_submission_in_flight(self):
        server = Server(self.cluster, "--test-hold-before-commit", "1500")
        try:
            p = register(server, "Patient").json()
            replies = []
            sender = threading.Thread(target=lambda: replies.append(submit(server, p["token"], corpus(CORPUS[2]))))
            sender.start()
            self.assertTrue(server.wait_for_line("submission held before its commit"))
            self.assertEqual(server.stop(), 0)
            sender.join()
            self.assertEqual(replies[0].status, 201, replies[0].body)
            self.assertEqual(self.cluster.sql(f"SELECT count(*) FROM replays WHERE player = {p['player']}"), "1")
        finally:
            server.kill()


class Workers(ServerCase):
    """A re-run that hangs is killed at its budget, one that crashes takes nothing else down."""

    def refused_by(self, worker, *extra):
        server = Server(self.cluster, "--worker-program", os.path.join(ARGS.workers, worker), *extra)
        try:
            p = register(server, "Worker " + worker.split("_")[0]).json()
            reply = submit(server, p["token"], corpus(CORPUS[2]))
            health = call(server, "GET", "/healthz")
            metrics = call(server, "GET", "/metrics").body.decode()
            return reply, health, metrics
        finally:
            server.kill()

    def test_a_hanging_rerun_is_killed_at_its_budget(self):
        reply, health, metrics = self.refused_by("hanging_worker.sh", "--verify-seconds", "1")
        self.assertError(reply, 422, "the re-run took longer than its time budget")
        self.assertEqual(health.status, 200)
        self.assertIn('wordfuse_verifications_total{outcome="timeout"} 1', metrics)
        self.assertIn("wordfuse_verifications_running 0", metrics)

    def test_a_crashing_rerun_refuses_only_its_replay(self):
        reply, health, metrics = self.refused_by("crashing_worker.sh")
        self.assertError(reply, 422, "the re-run failed")
        self.assertEqual(health.status, 200)
        self.assertIn('wordfuse_verifications_total{outcome="failed"} 1', metrics)
        self.assertEqual(self.count("replays"), 0)


class DatabaseRestart(ServerCase):
    def test_requests_during_an_outage_get_503_and_the_next_succeeds(self):
        before = self.new_player("Before Outage")
        self.cluster.stop()
        try:
            for what, reply in [("register", register(self.server, "During Outage")),
                                ("submit", submit(self.server, before["token"], corpus(CORPUS[3]))),
                                ("top", call(self.server, "GET", "/v1/boards/all/top"))]:
                with self.subTest(what=what):
                    self.assertError(reply, 503)
                    self.assertGreaterEqual(int(reply.headers["Retry-After"]), 1)
        finally:
            self.cluster.start()
        after = self.new_player("After Outage")
        r = submit(self.server, before["token"], corpus(CORPUS[3]))
        self.assertEqual(r.status, 201, r.body)
        self.assertEqual(call(self.server, "GET", "/v1/boards/all/top").json()["entries"][0]["player"], before["player"])
        self.assertEqual(self.cluster.sql("SELECT string_agg(name, ',' ORDER BY id) FROM players"),
                         "Before Outage,After Outage")
        self.assertNotEqual(after["player"], before["player"])


class DatabaseRestartQuiet(ServerCase):
    def test_a_restart_between_requests_is_not_seen(self):
        # Connections opened before the restart, many of them, all idle when it happens.
        with concurrent.futures.ThreadPoolExecutor(max_workers=12) as pool:
            warm = list(pool.map(lambda _: call(self.server, "GET", "/v1/boards/all/top"), range(48)))
        self.assertEqual({r.status for r in warm}, {200})
        self.cluster.stop()
        self.cluster.start()
        replies = [call(self.server, "GET", "/v1/boards/all/top") for _ in range(20)]
        self.assertEqual([r.status for r in replies], [200] * 20)
        p = self.new_player("After Restart")
        r = submit(self.server, p["token"], corpus(CORPUS[4]))
        self.assertEqual(r.status, 201, r.body)


class RateLimits(ServerCase):
    server_args = ("--limit-address", "4", "--limit-player", "1000")

    def test_an_address_over_its_budget_is_told_when_to_come_back(self):
        replies = [register(self.server, f"Flooder {i}") for i in range(5)]
        self.assertEqual([r.status for r in replies[:4]], [201] * 4)
        self.assertError(replies[4], 429)
        self.assertGreaterEqual(int(replies[4].headers["Retry-After"]), 1)
        self.assertEqual(self.cluster.sql("SELECT count(*) FROM players WHERE name LIKE 'Flooder %'"), "4")

    def test_a_player_over_its_budget_is_limited(self):
        server = Server(self.cluster, "--limit-address", "1000", "--limit-player", "2")
        try:
            p = register(server, "Eager Player").json()
            replies = [submit(server, p["token"], b"not a replay") for _ in range(3)]
            self.assertEqual([r.status for r in replies[:2]], [422, 422])
            self.assertError(replies[2], 429)
            self.assertGreaterEqual(int(replies[2].headers["Retry-After"]), 1)
            # Another player is not held back by the first one's budget.
            q = register(server, "Calm Player").json()
            self.assertEqual(submit(server, q["token"], b"not a replay").status, 422)
        finally:
            server.kill()


class EndToEnd(ServerCase):
    """The game itself against the real server, through its scripted runs: register, play, rank,
    sign in again, a game kept while offline; then a game played while the server is stopped,
    which arrives once the server is back, and only once."""
    server_args = ("--limit-address", "100000", "--limit-player", "100000")

    def game(self, save, lines, seed):
        cmd = [ARGS.game, "--headless", "--seed", str(seed), "--data-dir", ARGS.data, "--save-dir", save,
               "--server", self.server.url, "--script", "-"]
        p = subprocess.run(cmd, input="\n".join(lines) + "\n", capture_output=True, text=True, timeout=600, env=ENV)
        self.assertEqual(p.returncode, 0, p.stderr[-3000:])
        return [json.loads(l) for l in p.stdout.splitlines() if l.startswith("{")], p.stderr

    def test_the_player_sees_their_rank_and_watches_the_top_game(self):
        # Others ranked first, from the corpus; the best of them stands on top.
        for i, name in enumerate(("bot-seed27-300cpm-0.95.wfr", "bot-seed11-160cpm-0.9.wfr")):
            p = self.new_player(f"Seeded Player {i}")
            self.assertEqual(submit(self.server, p["token"], corpus(name)).status, 201)
        top = call(self.server, "GET", "/v1/boards/all/top").json()["entries"]
        play = ["frames 60", "click ButtonGameStart", "frames 90", "click ButtonTutorialClose", "autoplay 1000 400:1"]
        with tempfile.TemporaryDirectory() as save:
            answers, _ = self.game(save, ["signin Watcher"] + play + [
                "scene Title", "frames 30", "click ButtonRanking", "frames 30", "server", "ui",
                "click ButtonWatchReplay", "server", "frames 60", "ui", "keys 4", "seconds 240", "state"], 13)
            uis = [a["ui"] for a in answers if "ui" in a]
            board = [w.get("text") for w in uis[0] if w["path"].startswith("LeaderboardScreen/") and w.get("shown")]
            self.assertIn("Watcher", board)
            self.assertIn(top[0]["name"], board)
            watching = [w["path"] for w in uis[1] if w.get("shown")]
            self.assertTrue(any(p.endswith("ButtonReplaySpeed") for p in watching), watching)
            self.assertFalse(any(p.startswith("LeaderboardScreen/") for p in watching), "the board closed for it")
            state = [a["state"] for a in answers if "state" in a][-1]
            # Watched at x4 to its end: the top game's own score.
            self.assertEqual(state["score"], top[0]["score"], state)
            self.assertTrue(os.path.exists(os.path.join(save, "watched.wfr")))

    def test_the_game_registers_plays_and_delivers_what_it_kept(self):
        before = self.count("replays")
        with tempfile.TemporaryDirectory() as work:
            check = subprocess.run([sys.executable, os.path.join(os.path.dirname(ARGS.server_check_dir), "app",
                                                                 "online_run_check.py"),
                                    ARGS.game, "--server", self.server.url, "--data", ARGS.data,
                                    "--work", os.path.join(work, "run")],
                                   capture_output=True, text=True, timeout=900, env=ENV)
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(self.count("replays"), before + 2, "both games of the check, once each")

    def test_a_game_played_while_the_server_is_stopped_arrives_once_it_is_back(self):
        play = ["frames 60", "click ButtonGameStart", "frames 90", "click ButtonTutorialClose", "autoplay 1000 400:1"]
        with tempfile.TemporaryDirectory() as save:
            answers, _ = self.game(save, ["signin Stopped Server", "server"], 5)
            player = [a["server"] for a in answers if "server" in a][-1]["player"]
            self.assertIsInstance(player, int)
            before = self.count("replays")
            url = self.server.url
            port = url.rsplit(":", 1)[1]
            self.server.kill()
            try:
                answers, _ = self.game(save, play + ["server"], 6)
                self.assertEqual([a["server"] for a in answers if "server" in a][-1]["queued"], 1,
                                 "the game waits in the outbox while nobody answers")
                # No frame of the game waited for the server meanwhile: the bot finished its game.
                self.assertTrue(any(a.get("done") == "autoplay" and a.get("games") for a in answers), answers)
            finally:
                type(self).server = Server(self.cluster, "--port", port, *self.server_args)
            self.assertEqual(self.server.url, url)
            for seed in (7, 8):  # two starts: the second finds nothing left to send
                answers, _ = self.game(save, ["frames 120", "server"], seed)
                self.assertEqual([a["server"] for a in answers if "server" in a][-1]["queued"], 0)
            self.assertEqual(self.count("replays"), before + 1, "delivered once")
            self.assertEqual(self.cluster.sql(f"SELECT count(*) FROM replays WHERE player = {player}"), "1")


def stage_for_server_user():
    """Run as root, the server and the database run as nobody, who may not be able to reach the
    checkout (a clone in a private folder, say): what the server reads (its program, the game's
    data, the migrations, the test workers) is copied to a folder anyone can read, for this run."""
    stage = tempfile.mkdtemp(prefix="wfs-stage", dir="/tmp")
    os.chmod(stage, 0o755)
    atexit.register(shutil.rmtree, stage, True)
    server = os.path.join(stage, "wordfuse-server")
    shutil.copy2(ARGS.server, server)
    ARGS.server = server
    ARGS.data = shutil.copytree(ARGS.data, os.path.join(stage, "data"))
    ARGS.migrations = shutil.copytree(ARGS.migrations, os.path.join(stage, "migrations"))
    workers = os.path.join(stage, "workers")
    os.mkdir(workers)
    for name in os.listdir(ARGS.workers):
        if name.endswith("_worker.sh"):
            shutil.copy2(os.path.join(ARGS.workers, name), workers)
    ARGS.workers = workers
    for root, dirs, files in os.walk(stage):
        for d in dirs:
            os.chmod(os.path.join(root, d), 0o755)
        for f in files:
            path = os.path.join(root, f)
            os.chmod(path, 0o755 if os.access(path, os.X_OK) else 0o644)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("--server", "--tool", "--game", "--data", "--corpus"):
        parser.add_argument(option, required=True)
    parser.add_argument("group")
    ARGS = parser.parse_args()
    ARGS.server_check_dir = os.path.dirname(os.path.abspath(__file__))
    ARGS.migrations = os.path.join(os.path.dirname(os.path.dirname(ARGS.server_check_dir)), "server", "migrations")
    ARGS.workers = ARGS.server_check_dir
    if AS_USER:
        stage_for_server_user()
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(globals()[ARGS.group])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
