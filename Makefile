# The commands of the project:
#   make test   install what is missing, build with sanitizers, run every test
#   make demo   build optimised and run the main job on the demo data
#   make fuzz   build the fuzz targets with clang and run each FUZZ_SECONDS

JOBS    ?= $(shell nproc)
DEBUG   := build/debug
RELEASE := build/release
FUZZ    := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 4

PACKAGES := cmake g++ make pkg-config unzip libgtest-dev libgmock-dev \
            libicu-dev zlib1g-dev libminizip-dev libbenchmark-dev \
            libcairo2-dev libpango1.0-dev fonts-dejavu-core poppler-utils \
            python3-olefile python3-xlrd python3-xlwt python3-msoffcrypto-tool \
            libssl3 unrtf clang libclang-rt-14-dev

.PHONY: test demo fuzz deps configure-debug configure-release clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq $$missing; \
	fi

test: deps
	cmake -S . -B $(DEBUG) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON
	cmake --build $(DEBUG) -j$(JOBS)
	cd $(DEBUG) && ctest --output-on-failure -j$(JOBS)

demo: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF
	cmake --build $(RELEASE) -j$(JOBS) --target keywords_demo
	examples/fetch-demo-data.sh
	$(RELEASE)/examples/keywords_demo .cache/demo/texts .cache/demo/reference .cache/demo/out 2016

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DQM_SANITIZE=ON -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF
	cmake --build $(FUZZ) -j$(JOBS) --target qm_fuzz_all
	rm -rf $(FUZZ)/seeds && $(FUZZ)/fuzz/write_fuzz_seeds $(FUZZ)/seeds
	fuzz/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf build
