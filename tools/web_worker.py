#!/usr/bin/env python3
"""Writes the page's service worker into the site: its source with the build's id and the
site's files it keeps filled in. The id is a hash of those files' names and contents, so that
every change to the site gives a worker of other bytes, which browsers then install.

Usage: web_worker.py SOURCE.js SITE_DIR FILE...   (FILE: a site file's URL, relative to
SITE_DIR; "./" stands for the page's folder and is not hashed apart from index.html)"""
import hashlib
import json
import os
import sys

BUILD = "'@BUILD@'"
SITE_FILES = "['@SITE_FILES@']"


def build_id(site, files):
    digest = hashlib.sha256()
    for name in files:
        if name == "./":
            continue
        with open(os.path.join(site, name), "rb") as file:
            content = file.read()
        digest.update(name.encode() + b"\0" + str(len(content)).encode() + b"\0" + content)
    return digest.hexdigest()[:16]


def main():
    source, site, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(source, encoding="utf-8") as file:
        text = file.read()
    if BUILD not in text or SITE_FILES not in text:
        sys.exit(f"web_worker.py: {source} holds no {BUILD} or {SITE_FILES} to fill in")
    text = text.replace(BUILD, json.dumps(build_id(site, files)))
    text = text.replace(SITE_FILES, json.dumps(files))
    with open(os.path.join(site, os.path.basename(source)), "w", encoding="utf-8") as file:
        file.write(text)


if __name__ == "__main__":
    main()
