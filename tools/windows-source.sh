# Sourced by the scripts that cross-build libraries for Windows from Debian's own source
# packages: where their results are cached, and how a source package is fetched.
#   windows_cache            the cache folder (/var/cache/kv-weapon-editor, else ~/.cache/...)
#   windows_source NAME DIR  Debian's source of NAME (NAME=VERSION for one version), unpacked
#                            with its patches applied in DIR; prints the unpacked folder

windows_cache() {
    local cache=/var/cache/kv-weapon-editor
    if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
        cache=${XDG_CACHE_HOME:-$HOME/.cache}/kv-weapon-editor
    fi
    mkdir -p "$cache"
    echo "$cache"
}

windows_source() {
    local name=$1 dir=$2
    if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
        cat >/etc/apt/sources.list.d/kv-deb-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
        apt-get update >&2
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source "$name" >&2)
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
